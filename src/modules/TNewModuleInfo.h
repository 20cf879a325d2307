#pragma once
// What a new module file is created with. The creators take these texts by name, so a
// caller cannot hand the title where the description belongs:
//     TCommentary::CreateNew(path, {.Title = t, .Description = d, .About = a, .ContentType = "rvf"});
#include <QByteArray>
#include <QString>

struct TNewModuleInfo {
    QString Title{};
    QString Abbrev{};     // reading plans only
    QString Description{};
    QString About{};      // the "about" page (RTF text); not used by reading plans
    QByteArray ContentType = "rtf";
};
