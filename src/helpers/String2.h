#pragma once

#include "Comparator2.h"

#include <QString>
#include <utility>

// A text that sorts by its upper-case form, in plain UTF-16 order.
class String2 : public Comparator2
{
public:
    explicit String2(QString text) : s(std::move(text)) {}

    // Compared with anything other than a String2, this sorts first.
    int compareTo(const Comparator2 &other) const override;
    QString getString() const { return s; }

private:
    QString s;
};
