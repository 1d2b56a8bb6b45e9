#pragma once
// The results protocol the game and the results server share: the site's root, the import
// request's path and its access code. A result travels as
//   GET <ImportPath>?<access code>+<level>+<name>+<seconds>
// every item percent-encoded, text as Windows-1252 bytes.
inline constexpr const char* ResultsSiteRoot = "/vontel2";
inline constexpr const char* ImportPath = "/vontel2/import.php3";
inline constexpr const char* AccessCode = "mirvak";
// After the import, the game may send the replay of that run:
//   POST <ReplayPath>?name=<name>   with the replay file as body, at most ReplayUploadMax bytes
// and the same path with GET ?level=<level>&name=<name> hands a verified replay back.
inline constexpr const char* ReplayPath = "/vontel2/replay";
inline constexpr unsigned ReplayUploadMax = 64 * 1024;
