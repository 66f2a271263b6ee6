#pragma once

#include <functional>
#include <memory>
#include <string>

class Code;
class CodeColour;

/// The code system's changes to the code tree, each one undo step of the active project (the
/// project of the codes for moves and merges). Nothing happens for an expired or missing code.
/// Main thread only.
namespace CodeOperations {

/// Undo context numbers of the steps.
inline constexpr int NEW_CODE_CONTEXT = 7;
inline constexpr int DELETE_CODINGS_CONTEXT = 11;
inline constexpr int MERGE_CONTEXT = 12;
inline constexpr int MOVE_CONTEXT = 15;
inline constexpr int DELETE_CODE_CONTEXT = 18;

/// The title of a new code under `parent`: `name`, or `unnamed` when it is empty, made unique
/// among the parent's children.
std::wstring newCodeTitle(const std::shared_ptr<Code>& parent, const std::wstring& name,
                          const std::wstring& unnamed);
/// Creates a code titled `title` (already unique) with its empty memo as one step: the
/// parent's last child with `insertBottom`, else its first. Returns the new code; null when
/// the parent is missing.
std::shared_ptr<Code> createCode(const std::shared_ptr<Code>& parent, const std::wstring& title,
                                 bool insertBottom);
/// Moves `code` under `parent` at `index`.
void moveCode(const std::shared_ptr<Code>& parent, const std::shared_ptr<Code>& code, int index);
/// The name of `dragged` merged into `target`: "target/dragged".
std::wstring fusionName(const Code& target, const Code& dragged);
/// Merges `dragged` into a new code named by `fusionName`; returns the merged code.
std::shared_ptr<Code> fusionCodes(const std::shared_ptr<Code>& target,
                                  const std::shared_ptr<Code>& dragged);
void deleteCode(const std::shared_ptr<Code>& code);
/// Deletes every coding of the code; whether there were any.
bool deleteCodings(const std::shared_ptr<Code>& code);
/// Whether the subcodes follow a new colour without asking: the subtree has one colour, or
/// every child has the new colour already.
bool subcodesFollowWithoutQuestion(const Code& code, const CodeColour& colour);
/// Recolours the code; `askSubcodes` decides whether differently coloured subcodes follow and
/// is asked only when `subcodesFollowWithoutQuestion` does not hold.
void setCodeColor(const std::shared_ptr<Code>& code, const CodeColour& colour,
                  const std::function<bool()>& askSubcodes);

}  // namespace CodeOperations
