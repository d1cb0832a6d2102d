#pragma once

#include "ui/main/tform1.h"
#include "ui/viewer/tform2.h"

#include "store/anthology.h"

// How the program is put together, in its start-up order: the anthology with its one poem
// list, then the main window Form1 on it, then the viewer Form2 (hidden) on the same list.
// The members are declared in that order and so destroyed in the reverse one: the windows go
// before the list they show. Form2 is also a Qt child of Form1, which makes it a window of
// Form1's (modal over it, with no taskbar button of its own). Destroyed first, as a member, it
// takes itself out of Form1's children, so Form1 never deletes it a second time. The program,
// the tests and the benchmarks all build the program this way.
class Program
{
public:
    // By default the anthology is the embedded database; tests and benchmarks give another
    // source, and a step to run right after the working copy has been written.
    explicit Program(store::Anthology::DatabaseSource source = {},
                     store::Anthology::Step afterWrite = {});
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    store::Anthology &anthology() { return m_anthology; }
    TForm1 &form1() { return m_form1; }
    TForm2 &form2() { return m_form2; }

private:
    store::Anthology m_anthology;
    TForm1 m_form1;
    TForm2 m_form2;
};
