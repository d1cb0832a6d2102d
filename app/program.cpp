#include "program.h"

Program::Program(store::Anthology::DatabaseSource source, store::Anthology::Step afterWrite)
    : m_anthology(std::move(source), std::move(afterWrite)), m_form1(m_anthology),
      m_form2(m_anthology.poems(), &m_form1)
{
    m_form1.setViewer(m_form2);
}
