#pragma once
// Splits RTF bytes into tokens. It never fails: every byte sequence gives a finite
// token stream ending in End. Parameters saturate at the 32-bit range, control word
// names are cut at 32 letters, and \binN takes at most the bytes that are left.
#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>

class RvRtfLexer {
public:
    enum class Kind : uint8_t { End, GroupStart, GroupEnd, Word, Symbol, Text, Hex, Bin };
    struct Token {
        Kind kind = Kind::End;
        QByteArrayView name;   // control word name, or the text run / binary data
        bool hasParam = false;
        int param = 0;         // control word parameter; the byte of a Hex token
        char symbol = 0;       // control symbol character
    };

    explicit RvRtfLexer(QByteArrayView data) : m_data(data) {}
    Token Next();
    qsizetype Position() const { return m_pos; }

private:
    Token ReadControl();
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};
