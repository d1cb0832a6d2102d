#pragma once

#include "anthologyfile.h"

#include <QHash>
#include <QString>

// Named figures of an anthology file, each written as text ("341", "15,43", "yes").
using AnthologyFacts = QHash<QString, QString>;

AnthologyFacts measureAnthology(const AnthologyFile &file);

// Parts of the measurement, by subject.
void measureFile(const AnthologyFile &file, AnthologyFacts &facts);
void measureTitles(const QList<StoredPoem> &poems, AnthologyFacts &facts);
void measureTexts(const QList<StoredPoem> &poems, AnthologyFacts &facts);
void measureDates(const QList<StoredPoem> &poems, AnthologyFacts &facts);
void measureCharacters(const QList<StoredPoem> &poems, AnthologyFacts &facts);

// Small helpers shared by the parts.
QString number(qint64 n);
int medianOf(QList<int> values);
bool inCapitals(const QString &text); // has a letter and no small one
