#include "UtilsGfx.h"

#include <algorithm>

void UtilsGfx::fitRectangle(QRect &r, const QRect &box, bool centreHorizontally, bool centreVertically)
{
    const int w = r.width();
    const int h = r.height();
    if (w <= 0 || h <= 0)
        return;
    if (w <= box.width() && h <= box.height()) {
        int x = box.x();
        int y = box.y();
        if (centreHorizontally && w != box.width())
            x = box.x() + box.width() / 2 - w / 2;
        if (centreVertically && h != box.height())
            y = box.y() + box.height() / 2 - h / 2;
        r.setRect(x, y, w, h);
        return;
    }
    // Single precision on purpose: the pictures were always laid out with it.
    const float ratioH = static_cast<float>(box.height()) / static_cast<float>(h);
    const float ratioW = static_cast<float>(box.width()) / static_cast<float>(w);
    int newW;
    int newH;
    if (ratioH <= ratioW) {
        newH = std::min(h, box.height());
        newW = static_cast<int>(static_cast<float>(w) * (static_cast<float>(newH) / static_cast<float>(h)));
    } else {
        newW = std::min(w, box.width());
        newH = static_cast<int>(static_cast<float>(h) * (static_cast<float>(newW) / static_cast<float>(w)));
    }
    int x = box.x();
    int y = box.y();
    if (centreHorizontally && newW <= box.width())
        x = box.x() + box.width() / 2 - newW / 2;
    if (centreVertically && newH < box.height())
        y = box.y() + box.height() / 2 - newH / 2;
    r.setRect(x, y, newW, newH);
}
