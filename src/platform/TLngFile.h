#pragma once
// One language file in memory. A language file is UTF-8 text (usually with a byte-order
// mark); "[name]" lines open sections, the other lines are "key=value" or free text
// (whole HTML or RTF blocks live in sections of their own). The file is kept as its
// sections' lines, so both single values and whole blocks can be read back.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

// Reads a value as form and message lines write it: a run of pieces in single quotes
// (two quotes inside a piece stand for one) and character codes "#" + decimal digits.
// Outside quotes any other character is taken as it stands, so plain values read as
// themselves. A value shorter than two characters, one that ends inside quotes, or one
// with anything but "#" or its end right after a closing quote reads empty. Codes up to
// 255 add that byte (values may spell UTF-8 bytes one by one); larger codes add the
// character of that number in UTF-8. The result is UTF-8.
QByteArray LngUnquoteValue(const QByteArray& value);

// Blanks and control characters (up to 0x20) off both ends.
QByteArray LngTrim(const QByteArray& text);

class TLngFile {
public:
    struct TSection {
        QByteArray Name;                         // as written in the file
        std::vector<QByteArray> Lines;           // trimmed, non-empty, in file order
        QHash<QByteArray, QByteArray> Values;    // lower-case key -> raw value (first wins)
    };

    // Replaces the contents by the file's; false (and empty contents) when it cannot be
    // read.
    bool LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);
    void Clear();
    bool IsEmpty() const { return m_sections.empty(); }

    // Section names are matched without regard to case; a name written twice adds its
    // lines to the first section of that name.
    const TSection* Section(const QByteArray& name) const;
    // The raw (still quoted) value of a key, keys without regard to case; lines that
    // begin with "#" are comments and hold no key. False when absent.
    bool RawValue(const QByteArray& section, const QByteArray& key, QByteArray& value) const;
    const std::vector<TSection>& Sections() const { return m_sections; }

private:
    TSection& SectionFor(const QByteArray& name);
    std::vector<TSection> m_sections;
    QHash<QByteArray, size_t> m_index;  // lower-case name -> position in m_sections
};
