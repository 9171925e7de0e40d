#pragma once

// The ordering of the records kept in sorted lists (lots, bids, offers, bidders, name-quantity
// pairs, auction-list rows, texts): negative when this sorts before other, 0 together, positive after.
class Comparator2
{
public:
    virtual ~Comparator2() = default;
    virtual int compareTo(const Comparator2 &other) const = 0;

protected:
    Comparator2() = default;
    Comparator2(const Comparator2 &) = default;
    Comparator2 &operator=(const Comparator2 &) = default;
};
