#pragma once

#include <string>
#include <vector>

namespace quorlin {

// One word of a command: a bare word, or a double-quoted text with its escapes resolved.
struct Word {
    std::string text;
    bool quoted = false;
};

// One command: its words and the line it starts on (1 for the first line).
struct Statement {
    std::vector<Word> words;
    int line = 1;
};

// Splits script text into commands. Commands end at ";" or at the end of a line; "//" starts a
// comment up to the end of the line. In quotes, \" \\ \n and \t stand for a quotation mark, a
// backslash, a line end and a tab. An unterminated text fails with a message naming its line.
bool parseScript(const std::string& text, std::vector<Statement>& statements, std::string& error);

}  // namespace quorlin
