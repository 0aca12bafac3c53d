/*
 * Cuts script text into statements in one forward scan, looking at most one character ahead. Words
 * gather in a current statement, which a line end, a semicolon or the end of the text moves to the
 * result. Command names are not checked here. On failure the statements finished earlier stay in
 * the output, so callers must test the answer first.
 */
#include "ScriptParser.h"

#include <cctype>

namespace quorlin {

bool parseScript(const std::string& text, std::vector<Statement>& statements, std::string& error) {
    statements.clear();
    Statement current;
    int line = 1;
    auto finish = [&]() {
        // Blank lines and ";;" leave no words and so add no statement.
        if (!current.words.empty()) statements.push_back(current);
        current = Statement();
        current.line = line;
    };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            finish();
            ++line;
            current.line = line;
            ++i;
        } else if (c == ';') {
            finish();
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '"') {
            if (current.words.empty()) current.line = line;
            Word word;
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = text[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\n') {
                    // The line count has not moved yet, so the error names the line where the text
                    // opened.
                    break;
                }
                // Any other escaped character stands for itself: "a\qb" gives aqb. A backslash
                // cannot carry a text over a line end.
                if (q == '\\' && i < n && text[i] != '\n') {
                    char e = text[i++];
                    word.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    word.text += q;
                }
            }
            if (!closed) {
                error = "line " + std::to_string(line) + ": Syntax error: unterminated text";
                return false;
            }
            current.words.push_back(word);
        } else {
            if (current.words.empty()) current.line = line;
            Word word;
            // A single slash stays in the word, as in dir/a.
            while (i < n && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ';' &&
                   text[i] != '"' && !(text[i] == '/' && i + 1 < n && text[i + 1] == '/'))
                word.text += text[i++];
            current.words.push_back(word);
        }
    }
    finish();
    return true;
}

}  // namespace quorlin
