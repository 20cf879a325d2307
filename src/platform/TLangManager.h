#pragma once
// The translation manager: finds the language files (*.lng) of a folder, holds the
// current one in memory, answers single texts and whole sections from it, and
// translates forms. A form is translated from the section named after its class: each
// line sets a property of a child object, found by object name ("btnOK.Caption",
// "vt.Header.Columns.(0).Text"), or of the form itself when the path has no object part.
//
// This header needs no widget classes, so the core services may hold the manager; the
// form translation itself lives in the platform layer.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include "TLngFile.h"

class TLangManager {
public:
    TLangManager();
    ~TLangManager();
    TLangManager(const TLangManager&) = delete;
    TLangManager& operator=(const TLangManager&) = delete;

    // The folder of the language files, with a trailing "/" (empty before it is set).
    QString LangsDir() const { return m_langsDir; }
    // Lists the *.lng files of the folder (by name, without regard to case) and, when a
    // language is current, reads its file from the new folder. Forms are not touched.
    void SetLangsDir(const QString& folder);
    // Offers one more language whose file lies outside the folder (the built-in English
    // when the folder holds only added languages), unless the folder has a language of
    // that name already. Kept until the folder is set again; sorted in with the others.
    void AddLanguageFile(const QString& path);

    // The languages found, named by file name without ".lng".
    int LanguageCount() const { return int(m_languages.size()); }
    // Index outside 0..LanguageCount-1: std::out_of_range.
    QString LanguageName(int index) const;
    QStringList Languages() const { return m_languages; }

    QString CurrentLang() const { return m_currentLang; }
    // Reads the language's file (no file: no texts), calls OnBeforeAllTranslate, then
    // translates every form added with AddForm.
    void SetCurrentLang(const QString& name);
    // The file of a language in the folder: the listed file whose name matches without
    // regard to case, else folder + name + ".lng".
    QString LangFileName(const QString& name) const;

    // Runs when the language has been read and before the forms are translated again.
    std::function<void(TLangManager* sender)> OnBeforeAllTranslate;

    // The key's value in the section of the current file, read as a quoted value
    // (LngUnquoteValue); the default goes through the same reading when the key is absent.
    QByteArray ReadString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& def) const;
    // The value as written in the file, untouched; def when absent.
    QByteArray ReadRawString(const QByteArray& section, const QByteArray& key,
                             const QByteArray& def) const;
    // The section's non-empty lines, trimmed, joined with CR LF; in a line with "=" the
    // blanks around the first "=" are dropped; lines beginning with ";" are left out.
    // Empty when the section is absent.
    QByteArray ReadSection(const QByteArray& section) const;

    // Forms to keep translated: translated at once and after every language change;
    // a form that is destroyed drops out by itself. afterTranslate runs after each of
    // the form's translations, so a dialog can lay out again around longer captions.
    void AddForm(QObject* form, std::function<void()> afterTranslate = {});
    void RemoveForm(QObject* form);
    // Applies the form's section (named by its class unless a section is given) to it.
    void TranslateForm(QObject* form, const QByteArray& section = {}) const;

    // The file data of the current language (tests, diagnostics).
    const TLngFile& CurrentFile() const { return m_file; }

private:
    void LoadCurrentFile();

    QString m_langsDir;
    QStringList m_languages;
    QStringList m_languageFiles;  // full paths, parallel to m_languages
    QString m_currentLang;
    TLngFile m_file;
    struct TForm {
        QPointer<QObject> Form;
        std::function<void()> AfterTranslate;
    };
    void TranslateEntry(const TForm& entry) const;
    QList<TForm> m_forms;
};

