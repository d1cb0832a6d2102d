#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One row of tbl_Data as stored.
struct StoredPoem
{
    qint64 az = 0;
    QString cim;
    QString vers;
    QString datum;
    bool textNull = false; // CIM, VERS or DATUM is NULL
    bool fotoNull = false;
};

// What the checks read from an anthology database file.
struct AnthologyFile
{
    QString error; // empty when the file could be read
    QByteArray bytes;
    QStringList schemaObjects; // "type name", sorted
    QString tableStatement;    // as stored for tbl_Data
    QStringList sequence;      // "name=seq"
    QList<StoredPoem> poems;   // in AZ order
};

AnthologyFile readAnthologyFile(const QString &path);
