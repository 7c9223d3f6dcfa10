// Secure data files: the CRC-32 table (CRC_32), Base64 (CTQBase64), the keys
// of the library's byte ciphers, and the secure file container
// (CTQCommonCrypto, ContainerHeader). The flat TQ_UT_ functions of the same
// subsystem (checksums, ciphers, the container, data-file headers) are
// declared in tq_ut.h.
#ifndef DEVEDU_SECUREFILE_H_
#define DEVEDU_SECUREFILE_H_

#include <array>
#include <string>

#include "devedu/export.h"
#include "devedu/types.h"

class CTQMemoryIni;

// The table of the reflected CRC-32 of IEEE 802.3 (polynomial 0x04C11DB7,
// reflected 0xEDB88320): entry i is i's 8 bits reflected, shifted 8 times
// through the polynomial and reflected back. Every instance holds the same
// table. Of the class only the assignment operator is exported.
class CRC_32 {
 public:
  CRC_32();
  CRC_32(const CRC_32& other) = default;
  DEVEDU_API CRC_32& operator=(const CRC_32& other);

  // For each of `length` bytes x: *crc = (*crc >> 8) ^ table[(*crc ^ x) & 0xFF].
  // No inversion before or after: the published CRC-32 starts from
  // 0xFFFFFFFF and inverts the result; the secure container starts from 0.
  void Calculate(const BYTE* data, DWORD length, DWORD* crc) const;

  DWORD TableEntry(int index) const { return m_dwTable[index & 0xFF]; }

 private:
  DWORD m_dwTable[256];
};

// Base64 of RFC 4648 with the standard alphabet and "=" padding, no line
// breaks. The decoder is lenient: it stops at the first "=" or the first
// character outside the alphabet and keeps what it decoded up to there.
class DEVEDU_API CTQBase64 {
 public:
  CTQBase64();
  CTQBase64(const CTQBase64& other);
  CTQBase64& operator=(const CTQBase64& other);
  virtual ~CTQBase64();

  static std::string base64_encode(unsigned char const* bytes, unsigned int length);
  // Groups of four characters give three bytes; a final group of two or
  // three characters gives one or two bytes, a single character nothing.
  static std::string base64_decode(std::string const& text);
};

// The 30 bytes every container file starts with: "NewPelmarFile ver 1.0",
// the byte 0x1A and eight zero bytes.
extern DEVEDU_API const std::array<BYTE, 30> ContainerHeader;

// The secure file container: a 30-byte ContainerHeader, the payload
// enciphered with CryptoData, the CRC-32 of the plain payload (started from
// 0) and the Adler-32 of everything before it (started from 0x00010000),
// both little-endian. Failures are shown through the host's message box and
// answered with 0 or a null pointer. Buffers handed out are new[] arrays the
// caller releases with delete[]. Of the class only the assignment operator
// is exported; the host reaches the operations through the TQ_UT_CC_
// functions.
class CTQCommonCrypto {
 public:
  DEVEDU_API CTQCommonCrypto& operator=(const CTQCommonCrypto& other);

  // Enciphers or deciphers (the same operation) `length` bytes in place:
  // b[i] ^= key[i mod key length] ^ (i mod 256). Nothing for length <= 0.
  static void CryptoData(BYTE* data, int length, int direction);

  // Reads a whole file into a new buffer of length + 1 bytes ending in 0.
  // An empty file fails silently and leaves *data alone.
  static BOOL ReadFile(const char* path, BYTE** data, int* length);
  // Creates or truncates the file and writes the bytes.
  static BOOL WriteFile(const char* path, const BYTE* data, int length);

  // Checks a container held in memory (length, header, Adler-32) and
  // deciphers its payload in place at offset 30.
  static BOOL DecryptData(BYTE* buffer, int length, int* payload_length);
  // Reads a container file into a new buffer of exactly the plain payload.
  // On a failed check *length keeps the file's size.
  static BOOL DecryptReadFile(const char* path, BYTE** data, int* length);
  // Writes `length` bytes as a container; the caller's bytes are left
  // enciphered. Like every writer here it writes a new file beside the
  // target (through a symbolic link, beside the file it names) and renames
  // it over the target only once every byte is on the disk: on failure the
  // previous file is left whole.
  static BOOL EncryptWriteFile(const char* path, BYTE* data, int length);
  // Reads a container file and has `document` parse its payload.
  static BOOL ReadIniFile(const char* path, CTQMemoryIni* document);

  // Whole-file conversions; `quiet` suppresses "Already encrypted [%s]" and
  // "security error [%s]".
  static BOOL EncryptFileTo(const char* source, const char* target, int quiet);
  static BOOL DecryptFileTo(const char* source, const char* target, int quiet);
  // Converts a file in place (direction 1 enciphers): the result goes to a
  // new temporary file in the same folder, is synced, and replaces the file
  // in one rename, so the file is never missing or half-written. A file
  // with other hard links is refused: those names would keep the old bytes.
  // A symbolic link stays a link to the converted file.
  static BOOL CryptoFile(const char* path, int direction, int quiet);

  // Starts the plain copy of a program after checking it against its
  // container; see TQ_UT_CC_ExecuteFile.
  static BOOL ExecuteEncryptedFile(HWND window, const char* enciphered_path, const char* plain_path,
                                   const char* parameters);
  static BOOL ExecuteFile(HWND window, const char* path, const char* parameters);
};

namespace devedu {

// The keys of the library's byte ciphers. Both start as the keys every
// existing container, script and short-data text was made with; a host that
// uses keys of its own sets them once, before any file is read or written,
// and must read its files with the same keys. Calls in progress on other
// threads keep the key they started with.

// Sets the key of CTQCommonCrypto::CryptoData and TQ_UT_TextCrypto /
// TQ_UT_ScriptCrypto (1 to 256 bytes; positions are taken modulo its
// length). False, with nothing changed, for another length or a null key.
DEVEDU_API bool SetContainerCipherKey(const void* key, int length);

// Sets the key of TQ_UT_SDC and TQ_UT_EncryptSD / TQ_UT_DecryptSD, under the
// same rules.
DEVEDU_API bool SetShortDataCipherKey(const void* key, int length);

// Restores both built-in keys.
DEVEDU_API void ResetCipherKeys();

}  // namespace devedu

#endif  // DEVEDU_SECUREFILE_H_
