/*
 * Answers a request for one file of the web build. Serve turns the address into a checked path,
 * finds its type, picks an encoding, and builds an ETag that may end the exchange with a 304
 * before any content is read. Otherwise the body comes from a .br file, from the map of gzip
 * results or from the plain file. The mutex guards that map, which is the state that changes
 * between requests.
 */
#include "server/StaticFiles.h"

#include <httplib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace server {

namespace {

struct Type {
    const char* extension;
    const char* contentType;
    bool compress;
};
// Also the list of what may be served: Serve refuses an extension missing here. The entries marked
// false are formats that are already compressed, so packing them again would gain little.
constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".ico", "image/x-icon", false},
    {".ogg", "audio/ogg", false},
    {".woff2", "font/woff2", false},
};

// The sizes are compared first, or the subtraction would wrap for a text shorter than the ending.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Whether an Accept-Encoding header takes coding (and not with q=0).
bool Accepts(const std::string& header, const std::string& coding) {
    std::stringstream in(header);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t semi = item.find(';');
        std::string name = item.substr(0, semi);
        // A blank item works as well: npos erases the whole text, and npos + 1 in the next line
        // wraps to 0.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name != coding && name != "*") continue;
        if (semi == std::string::npos) return true;
        const std::string params = item.substr(semi + 1);
        const size_t q = params.find("q=");
        if (q == std::string::npos) return true;
        // For "gzip;q=0, br" this gives false for gzip, while br has no parameters and has already
        // returned true above.
        return std::strtod(params.c_str() + q + 2, nullptr) > 0;
    }
    return false;
}

// An empty file sets the fail bit on text and not on in, so it still counts as read.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

bool Gzip(const std::string& in, std::string& out) {
    z_stream z{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound is large enough for the whole result in one call, so any code but Z_STREAM_END
    // from deflate means failure. The buffer is cut to the real length afterwards.
    out.resize(deflateBound(&z, in.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

}  // namespace

bool StaticFiles::Serve(const httplib::Request& request, httplib::Response& response) {
    std::string path = request.path;
    if (path.empty() || path[0] != '/') return false;
    // "/" becomes "/index.html" and "/docs/" becomes "/docs/index.html".
    if (EndsWith(path, "/")) path += "index.html";
    // Plain names only: no hidden files, no "..", no backslashes or NULs; the address cannot
    // reach outside the folder or into a dot-folder.
    std::stringstream parts(path.substr(1));
    std::string part;
    while (std::getline(parts, part, '/')) {
        // The empty test refuses doubled slashes such as "/a//b.js".
        if (part.empty() || part[0] == '.') return false;
        for (unsigned char c : part)
            if (c < 0x20 || c == '\\' || c == 0x7f) return false;
    }
    const Type* type = nullptr;
    for (const Type& t : kTypes)
        if (EndsWith(path, t.extension)) type = &t;
    // .br is not in the table, so a packed file cannot be asked for by its own name.
    if (!type) return false;
    const std::string file = folder_ + path;
    struct stat st {};
    // lstat does not follow a link at the end of the path, so a symbolic link is refused like a
    // folder or a device.
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

    const std::string name = path.substr(path.rfind('/') + 1);
    // "app-3fa9c21b.js" matches: a separator, at least eight lowercase hex digits, then a dot.
    // "index.html" does not, so it is revalidated. Folder names are not looked at.
    static const std::regex hashed(R"([.\-_][0-9a-f]{8,}\.)");
    const bool immutable = std::regex_search(name, hashed);
    response.set_header("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
    response.set_header("X-Content-Type-Options", "nosniff");
    // The page's own mark that its server is the leaderboard: it asks with a HEAD of itself,
    // which a plain file server answers too, so no request of its fails there.
    response.set_header("X-Penguin-Shaft-Leaderboard", "1");
    // The body depends on what the browser accepts, so shared caches must keep one copy for each
    // Accept-Encoding.
    if (type->compress) response.set_header("Vary", "Accept-Encoding");

    const std::string acceptEncoding = request.get_header_value("Accept-Encoding");
    std::string coding, body;
    struct stat brStat {};
    const std::string brFile = file + ".br";
    // A .br file older than its source may hold an earlier build's content, so it is passed over
    // and gzip is tried next.
    if (type->compress && Accepts(acceptEncoding, "br") && lstat(brFile.c_str(), &brStat) == 0 && S_ISREG(brStat.st_mode) &&
        brStat.st_mtime >= st.st_mtime) {
        coding = "br";
    } else if (type->compress && Accepts(acceptEncoding, "gzip")) {
        coding = "gzip";
    }
    // The coding is part of the tag because the packed and plain bodies differ byte for byte. A
    // 1200-byte file sent as brotli gets "1200-MTIME-br", with its modification time in the
    // middle.
    const std::string etag = "\"" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtime) +
                             (coding.empty() ? "" : "-" + coding) + "\"";
    response.set_header("ETag", etag);
    if (request.get_header_value("If-None-Match") == etag) {
        response.status = 304;
        return true;
    }
    if (coding == "br") {
        if (!ReadFile(brFile, body)) return false;
    } else if (coding == "gzip") {
        // Size and time are in the key, so a file replaced on disk misses its old entry and is
        // packed afresh.
        const std::string key = file + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtime);
        // Held while compressing as well, so threads asking for the same new file do not pack it
        // twice; the price is that other gzip requests wait.
        std::lock_guard lock(mutex_);
        auto it = gzipped_.find(key);
        if (it == gzipped_.end()) {
            std::string plain, packed;
            if (!ReadFile(file, plain)) return false;
            if (!Gzip(plain, packed)) return false;
            it = gzipped_.emplace(key, std::move(packed)).first;
        }
        body = it->second;
    } else if (!ReadFile(file, body)) {
        return false;
    }
    if (!coding.empty()) response.set_header("Content-Encoding", coding);
    response.status = 200;
    // Handed over as a sized content provider, which the HTTP library sends as it is: set as
    // plain content, it would compress again what is already compressed.
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(shared->size(), type->contentType,
                                  [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                      sink.write(shared->data() + offset, length);
                                      return true;
                                  });
    return true;
}

}  // namespace server
