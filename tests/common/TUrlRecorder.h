#pragma once
// Takes the place of the browser and the mail program while it lives: every address the
// program hands to the desktop, for the schemes it may open and for those it must never
// hand over, is recorded instead of opened.
#include <QList>
#include <QObject>
#include <QUrl>

class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    TUrlRecorder();
    ~TUrlRecorder() override;
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl& url);
};
