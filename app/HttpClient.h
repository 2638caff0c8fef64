#pragma once
#include <memory>
#include <string>

#include "app/Options.h"

// The leaderboard client's one way to the network: a request, its answer. The implementation
// (cpp-httplib, with OpenSSL for https) lives in a module of its own, penguin-shaft-http.so
// beside the game's program, loaded the first time a leaderboard is connected, so a game that
// never talks to one does not load or start those libraries at all.
struct HttpReply {
    int status = 0;     // 0: the server was not reached; error says why
    std::string body;
    std::string error;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Blocking: call it from a thread that may wait (never a frame). contentType empty: a GET.
    virtual HttpReply Send(const std::string& path, const std::string& body, const std::string& contentType) = 0;
};

// A client for the server at address, or null with what is wrong in error (the module missing
// or not loadable, by path, with the loader's reason).
std::unique_ptr<HttpClient> OpenHttpClient(const ServerAddress& address, std::string& error);

// What the module exports, by this name, unmangled.
extern "C" using PsHttpOpenFunction = HttpClient* (*)(const char* baseUrl);
#define PS_HTTP_OPEN_SYMBOL "PsHttpOpen"
