/*
 * Tests HTTPS between a real server and the client, with keys and certificates that the openssl
 * program makes on the spot. One test logs in to a single server with different URLs and authority
 * files; the other starts the server with TLS settings that cannot work and reads why it exited.
 * An authority has to be made before the server certificate, because its key signs that
 * certificate.
 */
#include "tests/backend/integration/ServiceFixture.h"

#include <fstream>

namespace Backend::Testing {
namespace {

// A private authority, and a server certificate for 127.0.0.1 it signed.
struct Authority {
    std::filesystem::path cert;
    std::filesystem::path key;
};

Authority MakeAuthority(const std::filesystem::path& folder, const std::string& name) {
    const Authority ca{folder / (name + ".pem"), folder / (name + ".key")};
    // -x509 makes req write a self-signed certificate instead of a request, and -nodes leaves the
    // key unencrypted, so nothing asks for a passphrase.
    const auto made =
        RunProgram(EW_OPENSSL_BINARY,
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    ca.key.string(), "-out", ca.cert.string(), "-days", "2", "-subj", "/CN=" + name},
                   folder);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return ca;
}

Authority MakeServerCertificate(const std::filesystem::path& folder, const Authority& ca) {
    const Authority server{folder / "server.pem", folder / "server.key"};
    const auto request = folder / "server.csr";
    const auto extensions = folder / "server.ext";
    // The client connects by address, which is matched against an IP entry in subjectAltName. The
    // temporary stream closes at the end of the statement, so the file is complete before openssl
    // reads it.
    std::ofstream(extensions) << "subjectAltName = IP:127.0.0.1\n";
    const auto asked = RunProgram(EW_OPENSSL_BINARY,
                                  {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                   "-keyout", server.key.string(), "-out", request.string(), "-subj", "/CN=127.0.0.1"},
                                  folder);
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
    // The extension is given at signing, because x509 -req does not take extensions over from the
    // request by default.
    const auto signedBy =
        RunProgram(EW_OPENSSL_BINARY,
                   {"x509", "-req", "-in", request.string(), "-CA", ca.cert.string(), "-CAkey", ca.key.string(),
                    "-CAcreateserial", "-out", server.cert.string(), "-days", "2", "-extfile", extensions.string()},
                   folder);
    EXPECT_EQ(signedBy.exitCode, 0) << signedBy.err;
    return server;
}

TEST(Https, LoginWorksWithTheTrustedAuthorityAndIsRefusedWithAnyOther) {
    TempFolder scratch;
    const Authority trusted = MakeAuthority(scratch.Path(), "trusted-ca");
    const Authority stranger = MakeAuthority(scratch.Path(), "stranger-ca");
    const Authority certificate = MakeServerCertificate(scratch.Path(), trusted);
    const auto config = scratch.Path() / "server.conf";
    std::ofstream(config) << "tls_cert_file = " << certificate.cert.string()
                          << "\ntls_key_file = " << certificate.key.string() << "\n";
    ServerProcess server(scratch.Path() / "data", scratch.Path(), {"--config", config.string()});
    // BaseUrl() gives an http address, so the https one is put together from the port.
    const std::string https = "https://127.0.0.1:" + std::to_string(server.Port());

    struct Case {
        std::string url;
        std::string caFile; // empty: the system's store
        bool logsIn;
    };
    // Only the first case may log in. The others fail for different reasons: the wrong authority,
    // a system store that does not know this private authority, and the wrong protocol.
    const Case cases[] = {
        {https, trusted.cert.string(), true},
        {https, stranger.cert.string(), false},
        {https, "", false},
        {server.BaseUrl(), "", false}, // plain HTTP to the HTTPS port
    };
    for (const Case& c : cases) {
        BackendClient client(BackendClientSettings{"EMBERWILD", c.url, 2.0, 2.0, c.caFile});
        const auto login = Await<LoginResult>(
            client, [&](auto ok, auto fail) { client.LoginWithCustomId("tls-device", true, ok, fail); });
        EXPECT_EQ(login.value.has_value(), c.logsIn) << c.url << " " << c.caFile;
        // If a login succeeds against expectation, the check above has failed already and there is
        // no error to look into.
        if (!c.logsIn && login.error) {
            EXPECT_EQ(login.error->error, "transport_error") << login.error->report;
        }
    }
    EXPECT_NE(server.StandardOutput().find("(HTTPS)"), std::string::npos);
}

TEST(Https, MissingOrHalfTlsSettingsStopTheServerWithTheReason) {
    TempFolder scratch;
    const auto config = scratch.Path() / "server.conf";
    // The steps build on each other, since the file is opened for appending. The first run sees a
    // certificate setting without a key setting; the second sees both, gets past that check and
    // fails on loading the absent files.
    const std::pair<std::string, const char*> steps[] = {
        {"tls_cert_file = " + (scratch.Path() / "absent.pem").string(), "needs both tls_cert_file and tls_key_file"},
        {"tls_key_file = " + (scratch.Path() / "absent.key").string(), "cannot load tls_cert_file"},
    };
    for (const auto& [line, says] : steps) {
        std::ofstream(config, std::ios::app) << line << "\n";
        // RunProgram fits here because the server is expected to exit; one that kept running would
        // be killed and give -2 instead of 1.
        const auto result =
            RunProgram(EW_SERVER_BINARY,
                       {"--backend-port", "0", "--data", (scratch.Path() / "d").string(), "--config", config.string()},
                       scratch.Path());
        EXPECT_EQ(result.exitCode, 1) << line;
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace Backend::Testing
