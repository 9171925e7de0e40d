#pragma once

#include <QLabel>
#include <QPointer>

// A label that leaves its container while it is hidden, so that the container's place for it is free.
// Every new label is hidden. Its text is plain text (it may come from the server).
class Label2 : public QLabel
{
    Q_OBJECT
public:
    Label2();
    explicit Label2(const QString &text);
    Label2(const QString &text, Qt::Alignment alignment);
    ~Label2() override;

    // Remembers the container; a shown label joins it at once.
    void addToParent(QWidget *container);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void show(bool flag) { setVisible(flag); }
    void setVisible(bool visible) override;

    bool isAddedToParent() const { return addedToParent; }
    bool isShown() const { return shown; }

private:
    QPointer<QWidget> myParent;
    bool addedToParent = false;
    bool shown = false;
    bool changing = false;
};
