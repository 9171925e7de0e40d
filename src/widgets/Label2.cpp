#include "Label2.h"

Label2::Label2() : Label2(QString()) {}

Label2::Label2(const QString &text) : Label2(text, Qt::AlignLeft | Qt::AlignVCenter) {}

Label2::Label2(const QString &text, Qt::Alignment alignment) : QLabel()
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(alignment);
    QLabel::setVisible(false);
}

Label2::~Label2() = default;

void Label2::addToParent(QWidget *container)
{
    if (myParent && myParent != container && addedToParent) {
        setParent(nullptr);
        addedToParent = false;
    }
    if (myParent != container) {
        myParent = container;
        // While it is out of its container the label belongs to nobody: it goes with the container.
        if (container)
            connect(container, &QObject::destroyed, this, [this] {
                if (!addedToParent)
                    delete this;
            });
    }
    if (shown)
        setVisible(true);
}

void Label2::setVisible(bool visible)
{
    if (changing) {
        QLabel::setVisible(visible);
        return;
    }
    changing = true;
    shown = visible;
    if (visible) {
        if (myParent && !addedToParent) {
            const QRect g = geometry();
            setParent(myParent);
            setGeometry(g);
            addedToParent = true;
        }
        // Without a container it is only marked shown: it never becomes a window of its own.
        if (parentWidget())
            QLabel::setVisible(true);
    } else {
        QLabel::setVisible(false);
        if (addedToParent) {
            setParent(nullptr);
            addedToParent = false;
        }
    }
    changing = false;
}
