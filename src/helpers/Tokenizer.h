#pragma once

#include <QString>
#include <optional>

// Cuts a record into the fields between occurrences of a delimiter string (matched as a whole,
// case-sensitively). Adjacent delimiters give an empty token; a trailing delimiter gives none.
// std::nullopt marks the end of the record. One Tokenizer per record, used by one thread.
class Tokenizer
{
public:
    Tokenizer(QString text, QString delimiter);

    // The next token, or nullopt once the position has reached the end of the text.
    std::optional<QString> nextToken();
    // Everything from the position to the end (delimiters included); the position then is at the end.
    std::optional<QString> restOfString();
    // The last token of the whole text, cut from its start; the position does not move.
    std::optional<QString> lastNonNullToken() const;

private:
    const QString s;
    qsizetype debut = 0;
    const QString delimiter;
};
