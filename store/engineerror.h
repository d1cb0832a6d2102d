#pragma once

#include <stdexcept>
#include <string>

namespace store {

// An error reported by the database engine, carrying the engine's result code and its own
// text. Handlers let it pass to the program's general error report.
class EngineError : public std::runtime_error
{
public:
    EngineError(int code, const std::string &message) : std::runtime_error(message), m_code(code) {}

    int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace store
