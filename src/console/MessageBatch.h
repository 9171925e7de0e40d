#pragma once

#include <QString>
#include <QStringList>

// What the session's queue hands to the dispatcher in one call: the item values of one array block, a run
// of consecutive high-bid updates ("w" messages) in arrival order, or one message.
struct MessageBatch
{
    QStringList texts;
    bool isArrayBlock = false;
};
