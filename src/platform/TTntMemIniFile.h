#pragma once
// The program's Unicode memory ini: the whole file lives in memory as an ordered list
// of sections, each an ordered list of lines; nothing reaches the disk before
// UpdateFile. Section and key names are matched without regard to case.
//
// Text form. Reading: every line is trimmed (characters up to the blank); empty lines
// and lines beginning with ";" are skipped; "[name]" opens a section; lines before the
// first section are ignored; "key = value" is kept as "key=value"; a line without "="
// is kept as it stands. Writing: per section its "[name]" line, its lines and one empty
// line, each line ending in CR LF; files are UTF-16LE with a byte-order mark.
//
// Names and values that the plain form cannot carry (line breaks, a key holding "=" or
// starting with "[" or ";") are written escaped: a leading U+E000 mark followed by the
// text with "%", "=", "[", "]", ";" and every character up to the blank as "%XX".
// Such entries read back exactly; every other entry is written as it stands.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>
#include "TDateTime.h"

class TTntMemIniFile {
public:
    // An ini object in memory only: UpdateFile writes nothing.
    TTntMemIniFile();
    // An ini object over a file, loaded at once when the file exists. Throws
    // std::runtime_error when the file exists but cannot be read, so that a later
    // UpdateFile never overwrites settings it could not see.
    explicit TTntMemIniFile(const QString& fileName);
    virtual ~TTntMemIniFile();
    TTntMemIniFile(const TTntMemIniFile&) = delete;
    TTntMemIniFile& operator=(const TTntMemIniFile&) = delete;

    QString FileName() const { return m_fileName; }
    // Points the object at another file; with reload the contents are read from it.
    void Rename(const QString& fileName, bool reload);
    // Drops the contents and reads the file again (empty when it is missing).
    void Reload();

    virtual QString ReadString(const QString& section, const QString& key,
                               const QString& def) const;
    virtual void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal, or hexadecimal after "0x"/"0X" (more than two characters) or "$";
    // anything else, or a number outside 32 bits, gives the default.
    virtual int ReadInteger(const QString& section, const QString& key, int def) const;
    virtual void WriteInteger(const QString& section, const QString& key, int value);
    // Any integer other than 0 is true; written "1" / "0".
    virtual bool ReadBool(const QString& section, const QString& key, bool def) const;
    virtual void WriteBool(const QString& section, const QString& key, bool value);
    // Bytes as upper-case hexadecimal text; empty when missing or malformed.
    virtual QByteArray ReadBinaryStream(const QString& section, const QString& key) const;
    // Dates as "yyyy-mm-dd", date-times as "yyyy-mm-dd hh:nn:ss", times as "hh:nn:ss";
    // the system's short date form is accepted too. Unreadable values give the default.
    virtual TDateTime ReadDate(const QString& section, const QString& key, TDateTime def) const;
    virtual TDateTime ReadDateTime(const QString& section, const QString& key,
                                   TDateTime def) const;
    virtual double ReadFloat(const QString& section, const QString& key, double def) const;
    virtual TDateTime ReadTime(const QString& section, const QString& key, TDateTime def) const;
    virtual void WriteBinaryStream(const QString& section, const QString& key,
                                   const QByteArray& data);
    virtual void WriteDate(const QString& section, const QString& key, TDateTime value);
    virtual void WriteDateTime(const QString& section, const QString& key, TDateTime value);
    virtual void WriteFloat(const QString& section, const QString& key, double value);
    virtual void WriteTime(const QString& section, const QString& key, TDateTime value);
    // Keys of a section in file order; section names in file order; a section's lines
    // as "key=value" (lines without "=" as they stand).
    virtual QStringList ReadSection(const QString& section) const;
    virtual QStringList ReadSections() const;
    virtual QStringList ReadSectionValues(const QString& section) const;
    virtual void EraseSection(const QString& section);
    // Nothing when the key is absent.
    virtual void DeleteKey(const QString& section, const QString& key);
    // Writes the whole file atomically; throws std::runtime_error when it cannot.
    virtual void UpdateFile();

    void ReadSection(const QString& section, QStringList& keys) const { keys = ReadSection(section); }
    void ReadSections(QStringList& sections) const { sections = ReadSections(); }
    void ReadSectionValues(const QString& section, QStringList& lines) const
    {
        lines = ReadSectionValues(section);
    }

    // Adds an empty section at the end unless it exists.
    void EnsureSection(const QString& section) { AddSection(section); }
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // The text form as lines (see above), and loading from such lines.
    QStringList GetStrings() const;
    void GetStrings(QStringList& lines) const { lines = GetStrings(); }
    void SetStrings(const QStringList& lines);
    // The text form with CR LF line ends, no byte-order mark.
    QString Text() const;
    void SetText(const QString& text);
    void Clear();

    // The lines of a section in their file form, and appending one such line (the
    // section is added at the end when missing). Used to copy sections verbatim.
    QStringList SectionLines(const QString& section) const;
    void AppendLine(const QString& section, const QString& fileLine);
    // The key of a line in file form; false for a line without "=".
    static bool LineKey(const QString& fileLine, QString& key);

protected:
    // Reads the file when it exists; false with the reason when it exists but fails.
    bool LoadFile(QString* error);
    // Writes the file form; false with the reason when that fails.
    bool SaveFile(QString* error) const;
    static QString UpdateErrorText(const QString& fileName, const QString& reason);
    // Constructor for subclasses that load and report errors their own way.
    struct NoLoad {};
    TTntMemIniFile(const QString& fileName, NoLoad);

private:
    struct Line {
        QString key;    // decoded key (pairs only)
        QString value;  // decoded value (pairs only)
        QString file;   // the line as written to the file
        bool pair = false;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    Section& AddSection(const QString& name);
    static const Line* FindLine(const Section& s, const QString& key);
    static Line ParseLine(const QString& trimmed);
    static Line MakePair(const QString& key, const QString& value);
    void RebuildIndex();

    QString m_fileName;
    std::vector<Section> m_sections;
    QHash<QString, int> m_index;  // case-folded section name -> position
};
