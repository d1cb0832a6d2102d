#pragma once

// The anthology's one table as the shipped database stores it. The generator creates the
// table with these statements and the tests build their databases with them, so the files
// they make have the form the program reads.
namespace anthologyschema {

inline constexpr const char table[] = "tbl_Data";
inline constexpr const char titleColumn[] = "CIM";
inline constexpr const char textColumn[] = "VERS";
inline constexpr const char dateColumn[] = "DATUM";
inline constexpr const char photoColumn[] = "FOTO";
inline constexpr const char idColumn[] = "AZ";

// Each column on a line of its own, name and type separated by a tab.
inline constexpr const char createTable[] = "CREATE TABLE \"tbl_Data\" (\n"
                                            "\t\"CIM\"\tVARCHAR(400),\n"
                                            "\t\"VERS\"\tTEXT,\n"
                                            "\t\"DATUM\"\tCHAR(150),\n"
                                            "\t\"FOTO\"\tBLOB,\n"
                                            "\t\"AZ\"\tINTEGER PRIMARY KEY AUTOINCREMENT\n"
                                            ")";

// Adds one poem: title, text, date and identifier bound in that order; no photo.
inline constexpr const char insertPoem[] =
    "INSERT INTO tbl_Data (CIM, VERS, DATUM, FOTO, AZ) VALUES (?1, ?2, ?3, NULL, ?4)";

} // namespace anthologyschema
