// The anthology database itself is attached to this library as a compiled-in item; the
// library needs one translation unit of its own.
namespace data {
int anthologyDataAnchor = 0;
}
