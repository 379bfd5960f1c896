#pragma once
// A content file that the game cannot use: the error names the file, the object in it and the
// field, so a designer can go straight to the line to fix. The game refuses to start on one
// rather than run with half-read tuning or a half-built level.
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

struct ContentError : std::runtime_error {
    // Any of file, object and field may be empty when the fault is not inside one of them
    // (a file that cannot be read has neither object nor field).
    ContentError(std::string inFile, std::string inObject, std::string inField, std::string inProblem)
        : std::runtime_error(Compose(inFile, inObject, inField, inProblem)),
          file(std::move(inFile)),
          object(std::move(inObject)),
          field(std::move(inField)),
          problem(std::move(inProblem)) {}

    std::string file;
    std::string object;
    std::string field;
    std::string problem;  // what is wrong, without the location

    // "FILE: object 'OBJ': field 'FIELD': PROBLEM", leaving out the parts that are empty.
    static std::string Compose(const std::string& inFile, const std::string& inObject, const std::string& inField,
                               const std::string& inProblem) {
        std::string text = inFile.empty() ? std::string("<content>") : inFile;
        if (!inObject.empty()) {
            text += ": object '" + inObject + "'";
        }
        if (!inField.empty()) {
            text += ": field '" + inField + "'";
        }
        return text + ": " + inProblem;
    }
};

}  // namespace eng
