#pragma once
#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

// Serves a web build's folder: the right content type for each file, a .br file beside one
// when the browser takes brotli, gzip made here (and kept) for the rest that compresses, and
// caching that suits a service worker: the worker script and the page revalidate every time
// (no-cache with an ETag), a file whose name carries a content hash is kept for a year.
// Paths from the address never leave the folder: only plain names of files inside it are served.
class StaticFiles {
public:
    explicit StaticFiles(std::string folder) : folder_(std::move(folder)) {}
    // False when the request does not name a file in the folder (the caller answers 404).
    bool Serve(const httplib::Request& request, httplib::Response& response);

private:
    std::string folder_;
    std::mutex mutex_;
    std::map<std::string, std::string> gzipped_;  // path + "|" + size + "|" + mtime -> gzip body
};

}  // namespace server
