// CTQMemoryIni: header comments and key comments by index and by name.
// (Appending comments is with the building operations.)
#include <utility>

#include "devedu/config.h"

unsigned CTQMemoryIni::NumHeaderComments() const {
  return static_cast<unsigned>(headerComments.size());
}

// An out-of-range ID returns an empty string, the same result as an empty comment.
std::string CTQMemoryIni::HeaderComment(unsigned commentID) const {
  return commentID < headerComments.size() ? std::string(Text(headerComments[commentID]))
                                           : std::string();
}

// std::as_const selects the const overload; calling HeaderComment on *this directly would recurse
// into this one.
std::string CTQMemoryIni::HeaderComment(unsigned commentID) {
  return std::as_const(*this).HeaderComment(commentID);
}

// The text is released while its reference is still held, then the reference is erased, so later
// comments shift down by one (ID 3 becomes 2); an out-of-range ID changes nothing.
bool CTQMemoryIni::DeleteHeaderComment(unsigned commentID) {
  if (commentID >= headerComments.size()) return false;
  ReleaseText(headerComments[commentID]);
  headerComments.erase(headerComments.begin() + commentID);
  CompactTextsIfWasteful();
  return true;
}

void CTQMemoryIni::DeleteHeaderComments() {
  for (TextRef comment : headerComments) ReleaseText(comment);
  headerComments.clear();
  CompactTextsIfWasteful();
}

// An unknown key ID counts as zero comments, just like a key without any.
unsigned CTQMemoryIni::NumKeyComments(unsigned keyID) const {
  return keyID < keys.size() ? static_cast<unsigned>(keys[keyID].comments.size()) : 0;
}

// The name is moved into FindKey; a name that is not found gives zero rather than an error.
unsigned CTQMemoryIni::NumKeyComments(std::string keyname) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? 0 : NumKeyComments(static_cast<unsigned>(keyID));
}

// If either index is out of range, the result is empty.
std::string CTQMemoryIni::KeyComment(unsigned keyID, unsigned commentID) const {
  if (keyID >= keys.size() || commentID >= keys[keyID].comments.size()) return {};
  return std::string(Text(keys[keyID].comments[commentID]));
}

std::string CTQMemoryIni::KeyComment(unsigned keyID, unsigned commentID) {
  return std::as_const(*this).KeyComment(keyID, commentID);
}

std::string CTQMemoryIni::KeyComment(std::string keyname, unsigned commentID) const {
  int keyID = FindKey(std::move(keyname));
  return keyID == -1 ? std::string() : KeyComment(static_cast<unsigned>(keyID), commentID);
}

std::string CTQMemoryIni::KeyComment(std::string keyname, unsigned commentID) {
  return std::as_const(*this).KeyComment(std::move(keyname), commentID);
}

// Same order as DeleteHeaderComment: the text is released before its reference is erased, and an
// out-of-range key or comment returns false with nothing changed.
bool CTQMemoryIni::DeleteKeyComment(unsigned keyID, unsigned commentID) {
  if (keyID >= keys.size() || commentID >= keys[keyID].comments.size()) return false;
  std::vector<TextRef>& comments = keys[keyID].comments;
  ReleaseText(comments[commentID]);
  comments.erase(comments.begin() + commentID);
  CompactTextsIfWasteful();
  return true;
}

// The && stops at an unknown name, so false is returned without deleting anything.
bool CTQMemoryIni::DeleteKeyComment(std::string keyname, unsigned commentID) {
  int keyID = FindKey(std::move(keyname));
  return keyID != -1 && DeleteKeyComment(static_cast<unsigned>(keyID), commentID);
}

// Only the key's comments go; the key and its values stay.
bool CTQMemoryIni::DeleteKeyComments(unsigned keyID) {
  if (keyID >= keys.size()) return false;
  for (TextRef comment : keys[keyID].comments) ReleaseText(comment);
  keys[keyID].comments.clear();
  CompactTextsIfWasteful();
  return true;
}

bool CTQMemoryIni::DeleteKeyComments(std::string keyname) {
  int keyID = FindKey(std::move(keyname));
  return keyID != -1 && DeleteKeyComments(static_cast<unsigned>(keyID));
}
