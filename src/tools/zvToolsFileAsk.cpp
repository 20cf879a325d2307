#include "zvToolsFileAsk.h"
#include <QFileDialog>
#include <QStringList>

namespace ToolsFiles {

QString QtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

std::function<QString(QWidget*, const TFileAsk&)> AskFile = [](QWidget* parent, const TFileAsk& ask) {
    QFileDialog dialog(parent, ask.Caption, ask.Folder, QtFilter(ask.Filter));
    dialog.setAcceptMode(ask.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(ask.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers decide about existing files themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!ask.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(ask.DefaultExt);
    if (!ask.Name.isEmpty())
        dialog.selectFile(ask.Name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
};

QString WithEnding(const QString& path, const QString& ending)
{
    if (path.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    const qsizetype lastDot = ending.lastIndexOf(u'.');
    if (lastDot > 0 && path.endsWith(ending.mid(lastDot), Qt::CaseInsensitive))
        return path.left(path.size() - (ending.size() - lastDot)) + ending;
    return path + ending;
}

} // namespace ToolsFiles
