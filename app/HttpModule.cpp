// The module penguin-shaft-http.so: the leaderboard client's HTTP through cpp-httplib.
#include <httplib.h>

#include "app/HttpClient.h"

namespace {

class HttplibClient final : public HttpClient {
public:
    explicit HttplibClient(const std::string& baseUrl) : client_(baseUrl) {
        client_.set_connection_timeout(3, 0);
        // A posted run is replayed before the answer: the server's own cap is 30 s.
        client_.set_read_timeout(40, 0);
        client_.set_write_timeout(10, 0);
        client_.set_follow_location(false);
    }

    HttpReply Send(const std::string& path, const std::string& body, const std::string& contentType) override {
        httplib::Result res = contentType.empty() ? client_.Get(path) : client_.Post(path, body, contentType);
        if (!res) return {.status = 0, .body = {}, .error = httplib::to_string(res.error())};
        return {.status = res->status, .body = std::move(res->body), .error = {}};
    }

private:
    httplib::Client client_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HttpClient* PsHttpOpen(const char* baseUrl) {
    return new HttplibClient(baseUrl);
}
