/*
 * Small helpers around a file dialog: one forwards the question to a service, the others are pure
 * string work on filters and endings.
 */
#include "zvToolsFileAsk.h"
#include <QStringList>
#include "zvAppContext.h"

namespace ToolsFiles {

QString QtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

QString AskFile(QWidget* parent, const TFileAsk& ask)
{
    return NeedService<IFileQuestions>().AskFile(parent, ask);
}

QString WithEnding(const QString& path, const QString& ending)
{
    if (path.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    // For "a.zvm" and ".xrefs.zvm" lastDot is 6, so 10 - 6 = 4 characters go and "a.xrefs.zvm"
    // results. A single-part ending has lastDot 0 and was fully tested above.
    const qsizetype lastDot = ending.lastIndexOf(u'.');
    if (lastDot > 0 && path.endsWith(ending.mid(lastDot), Qt::CaseInsensitive))
        return path.left(path.size() - (ending.size() - lastDot)) + ending;
    return path + ending;
}

} // namespace ToolsFiles
