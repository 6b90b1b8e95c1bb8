/*
 * Serves HTTP/1.1 from the caller's thread, with OpenSSL working on memory buffers so that TLS
 * never touches a socket itself. A poll accepts waiting clients and then moves each connection one
 * step along reading, holding, writing and draining; a step that returns false destroys the
 * connection. Bytes pass through a channel that hides whether TLS is on. A complete request is
 * parsed, logged and given to the handler for its path, and the response becomes one string that
 * is sent in slices. A connection carries a single request, and the TLS context is shared by all
 * of them.
 */
#include "support/http_server.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <optional>

#include "platform/tcp.h"

namespace support {
namespace {

// Checked while the blank line after the headers is still missing: more than 65536 bytes without
// it get a 431.
constexpr size_t headerLimit = 64 * 1024;
// Compared with the announced length, so an oversized body is refused before the server waits for
// it.
constexpr size_t bodyLimit = 16 * 1024 * 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// A handler may set its own Content-Length, in any letter case, and it is then kept even if it
// differs from the body size. Otherwise the size is added, so a bare 204 carries "Content-Length:
// 0".
std::string serialize(const HttpServerResponse& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : response.headers) {
    hasLength = hasLength || lower(name) == "content-length";
    out += name + ": " + value + "\r\n";
  }
  if (!hasLength) out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  return out + response.body;
}

// Parses the request line and headers; false when they are malformed.
bool parseHead(std::string_view head, HttpServerRequest& request) {
  // With no header lines this is npos: the whole head is then the request line, and the field loop
  // below starts at the end and does not run.
  const size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const size_t space1 = line.find(' ');
  // Searched from the right, so "GET /a?b=1 HTTP/1.1" gives spaces at 3 and 10 and the target
  // "/a?b=1". A line with a single space gives the same position twice and is refused.
  const size_t space2 = line.rfind(' ');
  if (space1 == std::string_view::npos || space2 == space1 || !line.substr(space2 + 1).starts_with("HTTP/1."))
    return false;
  request.method = line.substr(0, space1);
  const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
  const size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string_view::npos) request.query = target.substr(question + 1);
  size_t start = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
  while (start < head.size()) {
    // The caller has cut off the closing blank line, so the last field has no line end; min turns
    // that npos into the end of the head.
    const size_t end = std::min(head.find("\r\n", start), head.size());
    const std::string_view field = head.substr(start, end - start);
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    // A repeated header lands on the same lower-case key and is joined to the earlier value: "a"
    // then "b" becomes "a, b".
    std::string& value = request.headers[lower(trim(field.substr(0, colon)))];
    value += (value.empty() ? "" : ", ") + std::string(trim(field.substr(colon + 1)));
    start = end + 2;
  }
  return true;
}

// The body length a request announces, or -1 when it is not a number.
long long announcedLength(const HttpServerRequest& request) {
  const std::string text = request.header("content-length");
  if (text.empty()) return 0;
  // Digits alone pass, so a sign fails, and so do two lengths joined as "5, 5". The cap of 12
  // digits keeps std::stoll from overflowing and throwing.
  if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) ||
      text.size() > 12)
    return -1;
  return std::stoll(text);
}

struct X509Deleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using CertPtr = std::unique_ptr<X509, X509Deleter>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;

// The certificate is given as both issuer and subject because it signs itself. X509_add_ext stores
// a copy, so the extension is freed here whether or not adding it worked.
bool addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) return false;
  const bool added = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

CertPtr makeCertificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  // Certificates from separate runs share one issuer name, so a random serial keeps them apart.
  unsigned char serial[8];
  if (!cert || RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  // Starting an hour in the past tolerates a client clock that runs slightly behind; the end is 30
  // days ahead.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                             -1, -1, 0);
  // Issuer equal to subject is what makes the certificate self-signed.
  X509_set_issuer_name(cert.get(), name);
  // The "hash" identifier is computed from the public key, so the key must already be set. The
  // alternative names let clients verify both the host name and the address that url() uses.
  const bool extended = addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                        addExtension(cert.get(), NID_subject_key_identifier, "hash") &&
                        addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // Signing comes last because the signature covers all the fields set above.
  if (!extended || X509_sign(cert.get(), key, EVP_sha256()) == 0) return nullptr;
  return cert;
}

bool writeCertificate(X509* cert, const std::filesystem::path& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = PEM_write_X509(out, cert) == 1;
  // Buffered bytes may fail to reach the disk at the close, so its result counts too. Closing is
  // tested first so that a failed write still closes the file.
  return std::fclose(out) == 0 && written;
}

// A server context with a fresh key and self-signed certificate, written to file.
SSL_CTX* makeTlsContext(const std::filesystem::path& certificateFile) {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) return nullptr;
  CertPtr cert = makeCertificate(key.get());
  if (!cert || !writeCertificate(cert.get(), certificateFile)) return nullptr;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr) return nullptr;
  // Partial writes let SSL_write return after one record, and the moving buffer mode permits a
  // retry from a different address.
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  // The context takes its own references to the certificate and key, so the smart pointers can
  // release theirs on return.
  if (SSL_CTX_use_certificate(context, cert.get()) != 1 || SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
    SSL_CTX_free(context);
    return nullptr;
  }
  return context;
}

std::filesystem::path temporaryCertificateFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexmora-cert-XXXXXX.pem").string();
  // The 4 is the length of ".pem", which must stay behind the replaced X's. The call creates the
  // file and writes its final name into the pattern; the certificate is later written over it by
  // path.
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

// The bytes of one accepted connection, through TLS (over memory buffers)
// when the server has a certificate.
class Channel {
 public:
  Channel(platform::TcpClient tcp, SSL_CTX* tls) : tcp(std::move(tcp)) {
    // Without a context ssl stays null, which the other methods read as plain HTTP.
    if (tls == nullptr) return;
    ssl = SSL_new(tls);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    encrypted = out;
    incoming = in;
    // The SSL object now owns both buffers, so SSL_free in the destructor releases them as well.
    SSL_set_bio(ssl, in, out);
    // In accept state SSL_read carries out the server's handshake by itself, so there is no
    // separate handshake step.
    SSL_set_accept_state(ssl);
  }
  ~Channel() {
    if (ssl != nullptr) SSL_free(ssl);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Appends what arrived; false once the link has ended or TLS failed.
  bool receive(std::string& plain) {
    std::string raw;
    // The end of the link is noted but not acted on yet, so bytes delivered by the same poll are
    // still appended.
    const bool open = !platform::isEnded(tcp.poll(0, raw));
    if (ssl == nullptr) {
      plain += raw;
      return open;
    }
    BIO_write(incoming, raw.data(), static_cast<int>(raw.size()));
    char buffer[16384];
    int n = 0;
    while ((n = SSL_read(ssl, buffer, sizeof buffer)) > 0) plain.append(buffer, static_cast<size_t>(n));
    // Must come straight after the failed read, before the error queue is cleared. Wanting more
    // input is the normal result once the buffer is empty; the client's closing alert or a TLS
    // error gives another code and ends the link.
    const int error = SSL_get_error(ssl, n);
    // OpenSSL's error queue belongs to the thread, so an entry left here could spoil SSL_get_error
    // for another connection.
    ERR_clear_error();
    // Reading can produce output too, such as handshake replies, and the client would wait forever
    // if they stayed in the buffer.
    flushEncrypted();
    return open && (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE);
  }

  void send(std::string_view plain) {
    if (ssl == nullptr) return tcp.send(plain);
    // One write takes at most one record's worth of a long answer.
    while (!plain.empty()) {
      const int written = SSL_write(ssl, plain.data(), static_cast<int>(plain.size()));
      if (written <= 0) {
        ERR_clear_error();
        break;
      }
      plain.remove_prefix(static_cast<size_t>(written));
    }
    flushEncrypted();
  }

  // Ends this side's stream (TLS: sends its closing alert).
  void finish() {
    // A plain connection sends nothing here: the client finds the end of the answer by its
    // Content-Length.
    if (ssl == nullptr) return;
    SSL_shutdown(ssl);
    ERR_clear_error();
    flushEncrypted();
  }

 private:
  void flushEncrypted() {
    char buffer[16384];
    int n = 0;
    while ((n = BIO_read(encrypted, buffer, sizeof buffer)) > 0) tcp.send(std::string_view(buffer, n));
  }

  platform::TcpClient tcp;
  SSL* ssl = nullptr;
  BIO* incoming = nullptr;   // owned by ssl
  BIO* encrypted = nullptr;  // owned by ssl
};

// One accepted connection: read one request, answer it, then wait for the
// client to close.
class Connection {
 public:
  Connection(platform::TcpClient tcp, SSL_CTX* tls) : channel(std::move(tcp), tls) {}

  // False once the connection is finished.
  bool step(HttpServer::Impl& server);

 private:
  // States are passed in this order and never go back, so a connection cannot serve a second
  // request.
  enum class State { reading, holding, writing, draining };

  bool readRequest(HttpServer::Impl& server);
  void answer(HttpServer::Impl& server, HttpServerRequest request);
  void refuse(int status);
  void writeResponse();

  Channel channel;
  State state = State::reading;
  std::string input;
  std::string output;
  size_t sent = 0;
  int holdPolls = 0;
  size_t bytesPerPoll = 0;
};

}  // namespace

struct HttpServer::Impl {
  HttpServerOptions options;
  // Empty when setup failed, which listening(), port() and poll() all test.
  std::optional<platform::TcpListener> listener;
  SSL_CTX* tls = nullptr;
  std::filesystem::path certificateFile;
  bool ownsCertificateFile = false;
  std::map<std::string, HttpHandler> handlers;
  std::vector<HttpServerRequest> requests;
  std::vector<std::unique_ptr<Connection>> connections;
  size_t mostConnections = 0;

  // Paths must match exactly. A std::exception from a handler becomes a 500 with its message as
  // the body, so a failing handler does not stop the server.
  HttpServerResponse handle(const HttpServerRequest& request) {
    const auto it = handlers.find(request.path);
    if (it == handlers.end()) return {.status = 404, .body = "not found"};
    try {
      return it->second(request);
    } catch (const std::exception& error) {
      return {.status = 500, .body = error.what()};
    }
  }

  void acceptAll() {
    while (std::optional<platform::TcpClient> tcp = listener->accept())
      connections.push_back(std::make_unique<Connection>(std::move(*tcp), tls));
    // Measured after accepting and before finished connections are dropped, so the peak includes
    // those about to go.
    mostConnections = std::max(mostConnections, connections.size());
  }
};

namespace {

void Connection::answer(HttpServer::Impl& server, HttpServerRequest request) {
  // Logged before the handler runs, so requests that end in 404 or 500 are listed too; those
  // turned away by refuse() are not.
  server.requests.push_back(std::move(request));
  const HttpServerResponse response = server.handle(server.requests.back());
  output = serialize(response);
  holdPolls = response.delayPolls;
  bytesPerPoll = response.bytesPerPoll;
  state = State::holding;
}

// The delay and slice size keep their zero defaults, so a refusal goes out whole within the same
// step.
void Connection::refuse(int status) {
  output = serialize({.status = status});
  state = State::holding;
}

bool Connection::readRequest(HttpServer::Impl& server) {
  // A link that ends while a request is still being read drops the connection unanswered.
  if (!channel.receive(input)) return false;
  // A request begins with its method; anything else (a TLS greeting to a
  // plain-HTTP server) is refused at once, as real servers do.
  if (!input.empty() && std::isalpha(static_cast<unsigned char>(input[0])) == 0) {
    refuse(400);
    return true;
  }
  const size_t headEnd = input.find("\r\n\r\n");
  if (headEnd == std::string::npos) {
    if (input.size() > headerLimit) refuse(431);
    return true;
  }
  HttpServerRequest request;
  // A malformed head and a bad length both become -1 and share the 400 below. The sign is tested
  // before the cast, which would turn -1 into a huge size.
  const long long length =
      parseHead(std::string_view(input).substr(0, headEnd), request) ? announcedLength(request) : -1;
  if (length < 0 || static_cast<size_t>(length) > bodyLimit) {
    refuse(400);
    return true;
  }
  // The 4 is the blank line's "\r\n\r\n": with the head ending at 60 and a length of 10, 74 bytes
  // are needed. Until then nothing is kept but the input, and the next poll parses the head again.
  if (input.size() - headEnd - 4 < static_cast<size_t>(length)) return true;
  request.body = input.substr(headEnd + 4, static_cast<size_t>(length));
  answer(server, std::move(request));
  return true;
}

void Connection::writeResponse() {
  const size_t left = output.size() - sent;
  // The limit counts header bytes as well: 10 bytes at 4 per poll go out as 4, 4 and 2.
  const size_t slice = bytesPerPoll == 0 ? left : std::min(bytesPerPoll, left);
  channel.send(std::string_view(output).substr(sent, slice));
  sent += slice;
  if (sent < output.size()) return;
  channel.finish();
  // Closing at once with unread input could reset the link and cost the client the end of the
  // answer, so the client closes first.
  state = State::draining;
}

// The fallthroughs let a request without delay be read and answered in one poll. With delayPolls
// 2, the poll that completes the request and the next one count down, and the third writes.
bool Connection::step(HttpServer::Impl& server) {
  switch (state) {
    case State::reading:
      if (!readRequest(server)) return false;
      if (state != State::holding) return true;
      [[fallthrough]];
    case State::holding:
      if (holdPolls > 0) {
        --holdPolls;
        return true;
      }
      state = State::writing;
      [[fallthrough]];
    case State::writing:
      writeResponse();
      return true;
    case State::draining: {
      std::string ignored;
      return channel.receive(ignored);
    }
  }
  return false;
}

}  // namespace

std::string HttpServerRequest::header(std::string_view name) const {
  const auto it = headers.find(lower(name));
  return it == headers.end() ? std::string() : it->second;
}

HttpServer::HttpServer(HttpServerOptions options) : impl(std::make_unique<Impl>()) {
  impl->options = std::move(options);
  if (impl->options.scheme == HttpScheme::https) {
    impl->certificateFile = impl->options.certificateFile;
    if (impl->certificateFile.empty()) {
      impl->certificateFile = temporaryCertificateFile();
      // An owned file is removed by the destructor even if the TLS setup then fails; a path given
      // by the caller is left in place.
      impl->ownsCertificateFile = !impl->certificateFile.empty();
    }
    // Done before listening, so the certificate file is complete by the time a client can connect.
    impl->tls = makeTlsContext(impl->certificateFile);
    if (impl->tls == nullptr) return;
  }
  impl->listener = platform::TcpListener::listen(impl->options.port);
}

HttpServer::~HttpServer() {
  impl->connections.clear();
  if (impl->tls != nullptr) SSL_CTX_free(impl->tls);
  if (impl->ownsCertificateFile) {
    std::error_code ignored;
    // The error_code form does not throw on a file system error, which matters inside a
    // destructor.
    std::filesystem::remove(impl->certificateFile, ignored);
  }
}

bool HttpServer::listening() const {
  return impl->listener.has_value();
}

int HttpServer::port() const {
  return impl->listener ? impl->listener->port() : 0;
}

std::string HttpServer::url(std::string_view path) const {
  const char* scheme = impl->tls != nullptr ? "https" : "http";
  // The path is appended as it stands, so it needs its leading slash.
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

const std::filesystem::path& HttpServer::certificateFile() const {
  return impl->certificateFile;
}

void HttpServer::on(std::string path, HttpHandler handler) {
  // Registering a path again replaces its handler.
  impl->handlers[std::move(path)] = std::move(handler);
}

void HttpServer::poll() {
  if (!impl->listener) return;
  impl->acceptAll();
  // The predicate does the work: erase_if calls it once per connection. Handlers run inside this
  // pass, so they must not call poll(), which could add to the vector being walked.
  std::erase_if(impl->connections, [this](const std::unique_ptr<Connection>& c) { return !c->step(*impl); });
}

const std::vector<HttpServerRequest>& HttpServer::requests() const {
  // This is the live list: a later poll may move its elements, so don't hold references to them
  // across polls.
  return impl->requests;
}

size_t HttpServer::openConnections() const {
  // Answered connections still count until the client has closed and a later poll has noticed.
  return impl->connections.size();
}

size_t HttpServer::mostOpenConnections() const {
  return impl->mostConnections;
}

}  // namespace support
