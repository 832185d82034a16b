#pragma once
// A loopback HTTP or HTTPS server for the HTTP client tests: 127.0.0.1 on an
// ephemeral port. The HTTPS instance serves a certificate issued at run time by
// a throw-away test CA.
//
// Routes:
//   /size/N          N bytes of a repeating pattern (PatternBytes)
//   /status/N        status N, a short body
//   /redirect/K      K redirects, then /size/100
//   /to?u=URL        one redirect to URL
//   /chunked         chunked, no length, 3000 bytes
//   /cut             announces 1000 bytes, sends 400 and closes
//   /stall           sends 10 bytes, then nothing until Release() or Stop()
//   /zero            "ab\0cd"
//   /json?b=TEXT     200 with the body TEXT (application/json)
//   /echo            records the request; answers {"ok":1}
//   /file/NAME       GET: the bytes given to Serve or ServeFile, 404 for other names
//   /upload          POST: records the request with its multipart files; answers
//                    with the text given to SetUploadAnswer
//   /token, /oauth/token  POST: records the form; answers with the text given to
//                    SetTokenAnswer
//   /authorize       a platform's authorise page: redirects to redirect_uri with
//                    code=ABC123 and the state, or shows "授权码(...)：ABC123" (oob)
//   /auth2.php       the relay's callback: shows the code when the state's digest is
//                    the HMAC-SHA256 of its first three parts under the shop's Sign
//                    (SetRelaySign), else 403
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qvtest {

std::string PatternBytes(std::size_t n);

// A throw-away CA (ca.pem, ca.key) and a server certificate for 127.0.0.1 and
// localhost issued by it (srv.pem, srv.key) in `dir`, both valid for a day.
void MakeTestCertificates(const std::string& dir);

struct RecordedFile {
  std::string name, filename, contentType, content;
};

struct RecordedRequest {
  std::string method, path, body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<RecordedFile> files;
  std::string Header(const std::string& name) const;  // empty when absent
  int HeaderCount(const std::string& name) const;
};

// Answers every connection on 127.0.0.1 with the same raw bytes, then closes it:
// for answers a library server never sends (a body ended only by the close).
class RawReplyServer {
 public:
  explicit RawReplyServer(std::string reply);
  ~RawReplyServer();
  std::string Url(const std::string& path) const;

 private:
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class HttpTestServer {
 public:
  // tls: serve HTTPS with a certificate of a fresh test CA made in `dir`.
  explicit HttpTestServer(bool tls = false, const std::string& dir = "");
  ~HttpTestServer();
  std::string Url(const std::string& path) const;
  int port() const;
  // PEM file of the CA that issued the server's certificate (HTTPS only).
  std::string CaFile() const;
  void Serve(const std::string& name, std::string body);  // /file/NAME
  void Release();  // lets /stall go on
  // Blocks until a request of /stall has sent its first bytes.
  void WaitStalled();
  std::vector<RecordedRequest> Requests() const;
  void ServeFile(const std::string& name, std::string bytes, std::string contentType);
  void SetUploadAnswer(std::string answer);
  void SetTokenAnswer(std::string answer);
  void SetRelaySign(int shopId, std::string sign);
  void Stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
