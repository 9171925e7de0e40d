#include "AucUtils.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AucUtils environment(app.arguments().mid(1));
    environment.getUserSelectedAuction();
    return app.exec();
}
