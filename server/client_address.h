#pragma once
// Which address a request counts against: the connection's peer, or, when the peer is a
// proxy the administrator trusts, the last hop that proxy added to X-Forwarded-For.
#include <string>
#include <vector>

// The address in its canonical numeric form ("::ffff:1.2.3.4" as "1.2.3.4"); empty when
// `text` is not an IPv4 or IPv6 address.
std::string CanonicalAddress(const std::string& text);

// `forwardedFor` is every X-Forwarded-For value of the request, joined by commas. Only
// the last hop counts, since a client may write any earlier ones itself; a trusted peer
// that sent no usable hop counts as itself.
std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);
