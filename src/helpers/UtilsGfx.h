#pragma once

#include <QRect>

// Geometry helpers shared by every panel that draws pictures.
class UtilsGfx
{
public:
    // Fits the picture size held in r into box (r's position is replaced), never enlarging it.
    static void fitRectangle(QRect &r, const QRect &box, bool centreHorizontally, bool centreVertically);
};
