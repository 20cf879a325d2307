#pragma once
// Takes the place of the browser and the mail program while it lives: every address the
// program hands to the desktop, for the schemes it may open and for those it must never
// hand over, is recorded instead of opened (and handed to onOpen, when given).
#include <functional>
#include <QList>
#include <QObject>
#include <QUrl>

class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit TUrlRecorder(std::function<void(const QUrl& url)> onOpen = {});
    ~TUrlRecorder() override;
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl& url);

private:
    std::function<void(const QUrl& url)> m_onOpen;
};
