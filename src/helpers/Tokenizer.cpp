#include "Tokenizer.h"

#include <utility>

Tokenizer::Tokenizer(QString text, QString delim) : s(std::move(text)), delimiter(std::move(delim)) {}

std::optional<QString> Tokenizer::nextToken()
{
    const qsizetype length = s.size();
    if (debut >= length)
        return std::nullopt;
    // An empty delimiter would match at the position forever; treat it as never found.
    const qsizetype i = delimiter.isEmpty() ? -1 : s.indexOf(delimiter, debut, Qt::CaseSensitive);
    QString token;
    if (i >= 0) {
        token = s.mid(debut, i - debut);
        debut = i + delimiter.size();
    } else {
        token = s.mid(debut);
        debut = length;
    }
    return token;
}

std::optional<QString> Tokenizer::restOfString()
{
    if (debut >= s.size())
        return std::nullopt;
    QString rest = s.mid(debut);
    debut = s.size();
    return rest;
}

std::optional<QString> Tokenizer::lastNonNullToken() const
{
    Tokenizer whole(s, delimiter);
    std::optional<QString> last;
    while (auto token = whole.nextToken())
        last = std::move(token);
    return last;
}
