// Configuration documents: CTQMemoryIni, an INI document held wholly in
// memory, and CTQMemIni, the type the named registry keeps (see the
// TQ_UT_ENV_ functions in tq_ut.h).
//
// Vocabulary: a *key* is an INI section ("[name]"), a *value* is one
// "name=text" entry inside a key. Names and texts are stored exactly as
// received; letter case (A-Z only) is folded while comparing when the
// document is case-insensitive, which it is from construction. Every lookup
// by name yields the first match in document order. Indices are 0-based and
// shift down when something before them is deleted; an index out of range is
// never an error and yields an empty text, 0, false or the caller's default.
//
// A document has no lock. Const calls only read it, so any number of threads
// may read one document at once while no thread changes it; a change needs
// the document to itself.
#ifndef DEVEDU_CONFIG_H_
#define DEVEDU_CONFIG_H_

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devedu/cstring.h"
#include "devedu/export.h"

class DEVEDU_API CTQMemoryIni {
 public:
  CTQMemoryIni();
  CTQMemoryIni(const CTQMemoryIni& other);
  CTQMemoryIni& operator=(const CTQMemoryIni& other);
  virtual ~CTQMemoryIni();

  // Takes a string and does nothing; kept for callers of the virtual slot.
  virtual void GetString(std::string text);

  // ---- Name matching -----------------------------------------------------
  // The switch affects later comparisons only; stored names never change.
  void CaseSensitive();
  void CaseInsensitive();

  // -1 when not found (or `keyID` out of range).
  int FindKey(std::string keyname) const;
  int FindValue(unsigned keyID, std::string valuename) const;

  // ---- Building ----------------------------------------------------------
  // Appends a key even when one of that name exists; returns its keyID.
  unsigned AddKeyName(std::string keyname);

  // Sets the text of the first matching value of the first matching key.
  // With `create`, a missing key is appended, then a missing value; without
  // it, false is returned (a key appended before the value was found
  // missing stays).
  bool SetValue(std::string keyname, std::string valuename, std::string value, bool create = true);

  // Merges INI text into the document (it does not clear first). Exactly
  // `length` bytes are read; the text need not end in NUL. True when the
  // document holds at least one key afterwards.
  bool Analyze(const char* buffer, int length);

  // ---- Counting and naming -----------------------------------------------
  unsigned NumKeys() const;
  unsigned GetNumKeys() const;
  std::string KeyName(unsigned keyID) const;
  std::string GetKeyName(unsigned keyID) const;
  unsigned NumValues(unsigned keyID) const;
  unsigned NumValues(std::string keyname) const;
  unsigned GetNumValues(unsigned keyID) const;
  unsigned GetNumValues(std::string keyname) const;
  std::string ValueName(unsigned keyID, unsigned valueID) const;
  std::string ValueName(std::string keyname, unsigned valueID) const;
  std::string GetValueName(unsigned keyID, unsigned valueID) const;
  std::string GetValueName(std::string keyname, unsigned valueID) const;

  // ---- Reading values ----------------------------------------------------
  std::string GetValue(unsigned keyID, unsigned valueID, std::string defValue = "") const;
  std::string GetValue(std::string keyname, std::string valuename, std::string defValue = "") const;
  // The by-name read for C strings, returned as a framework string. A null
  // pointer reads as the empty string.
  CString GetValue(const char* keyname, const char* valuename, const char* defValue) const;
  CString GetString(const char* keyname, const char* valuename, const char* defValue) const;
  // Keeps GetValue(0, 0, "text") a read by index: without it the literal
  // zeros would also fit the C-string form above and the call is ambiguous.
  std::string GetValue(std::integral auto keyID, std::integral auto valueID,
                       const char* defValue) const {
    return GetValue(static_cast<unsigned>(keyID), static_cast<unsigned>(valueID),
                    std::string(defValue ? defValue : ""));
  }

  // Typed reads: the default is formatted as the matching setter would store
  // it, and the stored text (or that default text) is converted with
  // atoi/atof (decimal numbers only; an int beyond its range reads as
  // INT_MAX or INT_MIN). Text that is not a number reads as 0.
  int GetValueI(std::string keyname, std::string valuename, int defValue = 0) const;
  int GetValueI(const char* keyname, const char* valuename, int defValue) const;
  int GetInt(const char* keyname, const char* valuename, int defValue) const;
  double GetValueF(std::string keyname, std::string valuename, double defValue = 0.0) const;
  int GetValueB(std::string keyname, std::string valuename, bool defValue = false) const;

  // Scans the stored text with `format` in the secure scanf convention: each
  // %s, %c and %[ destination is followed in the list by its capacity in
  // characters (passed as a pointer-sized integer, e.g.
  // reinterpret_cast<void*>(sizeof buffer)). No destination is written past
  // its capacity; a string that does not fit leaves its destination empty
  // and ends the scan. Returns the number of fields assigned; 0 without
  // writing anything when the value is missing or empty.
  unsigned GetValueV(std::string keyname, std::string valuename, const char* format,
                     void* v1 = nullptr, void* v2 = nullptr, void* v3 = nullptr, void* v4 = nullptr,
                     void* v5 = nullptr, void* v6 = nullptr, void* v7 = nullptr, void* v8 = nullptr,
                     void* v9 = nullptr, void* v10 = nullptr, void* v11 = nullptr,
                     void* v12 = nullptr, void* v13 = nullptr, void* v14 = nullptr,
                     void* v15 = nullptr, void* v16 = nullptr) const;

  // ---- Writing values ----------------------------------------------------
  // By index: replaces an existing value only; never creates.
  bool SetValue(unsigned keyID, unsigned valueID, std::string value);
  // Typed writes ("%d", "%f", 1/0) always create what is missing; the
  // trailing flag has no effect.
  bool SetValueI(std::string keyname, std::string valuename, int value, bool create = true);
  bool SetValueF(std::string keyname, std::string valuename, double value, bool create = true);
  bool SetValueB(std::string keyname, std::string valuename, bool value, bool create = true);
  // printf-style; the text is cut at 2047 characters. Always creates; a
  // null format stores nothing and returns false.
  bool SetValueV(std::string keyname, std::string valuename, const char* format, ...)
      DEVEDU_PRINTF(4, 5);

  // ---- Deleting ----------------------------------------------------------
  bool DeleteValue(std::string keyname, std::string valuename);
  bool DeleteKey(std::string keyname);
  // Remove all keys and header comments; `path` and the case switch stay.
  void Clear();
  void Erase();
  void Reset();

  // ---- Comments ------------------------------------------------------------
  // The getters exist in a non-const form too, so that a call with literal
  // indices on a document picks them over the appending forms.
  unsigned NumHeaderComments() const;
  void HeaderComment(std::string comment);
  std::string HeaderComment(unsigned commentID) const;
  std::string HeaderComment(unsigned commentID);
  bool DeleteHeaderComment(unsigned commentID);
  void DeleteHeaderComments();

  unsigned NumKeyComments(unsigned keyID) const;
  unsigned NumKeyComments(std::string keyname) const;
  bool KeyComment(unsigned keyID, std::string comment);
  bool KeyComment(std::string keyname, std::string comment);
  std::string KeyComment(unsigned keyID, unsigned commentID) const;
  std::string KeyComment(unsigned keyID, unsigned commentID);
  std::string KeyComment(std::string keyname, unsigned commentID) const;
  std::string KeyComment(std::string keyname, unsigned commentID);
  bool DeleteKeyComment(unsigned keyID, unsigned commentID);
  bool DeleteKeyComment(std::string keyname, unsigned commentID);
  bool DeleteKeyComments(unsigned keyID);
  bool DeleteKeyComments(std::string keyname);

  // ---- Files ---------------------------------------------------------------
  void Path(std::string newPath);
  void SetPath(std::string newPath);
  std::string Path() const;

  // Merges the file named by `path` (read in binary) into the document; true
  // when the document then holds a key. An unopenable file or a short read
  // shows "CTQMemoryIni::open error[%s]" / "CTQMemoryIni::read error[%s]"
  // through the host's message box; an empty file returns false silently.
  bool ReadFile();
  // Writes the document to `path`, every line ended by CR LF, through a new
  // file in the same folder that is renamed over the old one once all of it
  // is on the disk (through a symbolic link: beside the file it names). False
  // when any step fails; the old file is then left as it was.
  bool WriteFile();
  // The bytes WriteFile writes: header comments as ";text" and an empty line
  // after them if there are any, then each key as "[name]", its comments as
  // ";text", its values as "name=text" and an empty line; every line end,
  // and every LF inside a text, as CR LF.
  std::string IniText() const;

 private:
  // Every name, value text and comment is a slice of `texts`, the
  // document's one buffer of text: a document costs a few allocations, not
  // one per string. Bytes of replaced or deleted texts are counted and
  // reclaimed by compacting the buffer once they outweigh the rest. The
  // buffer holds at most 4 GiB; storing more throws std::length_error.
  struct TextRef {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  struct IniValue {
    TextRef name;
    TextRef text;
  };
  struct IniKey {
    std::vector<IniValue> values;  // in valueID order
    std::vector<TextRef> comments;
  };
  class NameLookup;  // hash indices over key and value names

  // Holds the name indices. Every operation that changes names, their order
  // or the case switch brings them up to date before it returns, so lookups
  // only read them. A copy carries a copy of its source's indices: they
  // describe the copied names by position, so they are valid for the copy
  // as they are. With that rule kept here, the document's copy operations
  // copy every member as it is.
  class LookupHolder {
   public:
    LookupHolder();
    LookupHolder(const LookupHolder& other);
    LookupHolder& operator=(const LookupHolder& other);
    ~LookupHolder();

    NameLookup& Get() { return *indices; }
    const NameLookup& Get() const { return *indices; }

   private:
    std::unique_ptr<NameLookup> indices;  // never null
  };

  std::string CheckCase(std::string name) const;
  const NameLookup& Lookup() const { return lookup.Get(); }
  NameLookup& Lookup() { return lookup.Get(); }

  std::string_view Text(TextRef ref) const {
    return std::string_view(texts.data() + ref.offset, ref.length);
  }
  TextRef StoreText(std::string_view text);
  // Not ReplaceText: <windows.h> renames that by macro.
  void ReplaceStoredText(TextRef& ref, std::string_view text);
  void ReleaseText(TextRef ref) { releasedBytes += ref.length; }
  void CompactTextsIfWasteful();

  bool caseInsensitive = true;
  std::string path;
  std::vector<IniKey> keys;
  std::vector<TextRef> keyNames;
  std::vector<TextRef> headerComments;
  std::string texts;
  size_t releasedBytes = 0;
  LookupHolder lookup;
};

// The named registry's document type: a CTQMemoryIni with its own virtual
// destructor and nothing added.
class DEVEDU_API CTQMemIni : public CTQMemoryIni {
 public:
  CTQMemIni();
  CTQMemIni(const CTQMemIni& other);
  CTQMemIni& operator=(const CTQMemIni& other);
  ~CTQMemIni() override;
};

#endif  // DEVEDU_CONFIG_H_
