#pragma once

#include "Platform/Core/Error.h"

/// A transfer that did not bring a whole answer: the connection, TLS or the proxy failed, the server answered
/// with an error or sent more than was expected, or the transfer fell below its minimum rate. The path is the
/// address asked for; the detail says what happened, with libcurl's own text where it gave one. Tools turn it
/// into their sentence.
class NetError : public Error {
public:
    NetError(QString url, QString detail);
};
