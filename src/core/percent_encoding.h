#pragma once
// Percent-encoding of one item of a request's query, shared by the game's result upload
// and the results server's links.
#include <string>

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX, so no item can change the request.
std::string EncodeQueryItem(const std::string& text);
