/*
 * Tests UIWebView loading against local HTTP servers, with a Recorder delegate that logs each
 * callback in order. Each test makes a server, puts a web view in the window, sets the delegate,
 * starts a load, then calls settle to pump Qt events until the view stops loading. The log entries
 * record the delegate's decision, the start, and either the finished page's title or a failure, so
 * one expected sequence checks both the order of the callbacks and which page is shown. Further
 * tests cover the page size limit, a body streamed while the main thread is busy, and loads that
 * are abandoned before the server replies.
 */
#include "platform/ui/UIWebView.h"

#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

/// Serves fixed pages on 127.0.0.1; unknown paths answer 404.
class PageServer {
public:
    explicit PageServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // Drains every pending connection, because one newConnection signal can stand for
            // several of them.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

private:
    void answer(QTcpSocket* socket) {
        // The path is the second space-separated word of the request line; a request with no space
        // falls back to "/".
        QList<QByteArray> words = socket->readAll().split(' ');
        std::string path = words.size() > 1 ? words[1].toStdString() : "/";
        auto it = pages_.find(path);
        std::string body = it == pages_.end() ? "missing" : it->second;
        std::string status = it == pages_.end() ? "404 Not Found" : "200 OK";
        // Content-Length and Connection: close mark where the body ends, and the socket is closed
        // right after the write.
        std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        socket->write(reply.data(), static_cast<qint64>(reply.size()));
        socket->disconnectFromHost();
    }
    QTcpServer server_;
    std::map<std::string, std::string> pages_;
};

struct Recorder : UIWebViewDelegate {
    std::vector<std::string> log;
    bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url, UIWebViewNavigationType) override {
        // Keeps only the last path segment, e.g. "should /home", so the log does not depend on the
        // port.
        log.push_back("should " + url.substr(url.rfind('/')));
        return true;
    }
    void webViewDidStartLoad(UIWebView*) override { log.push_back("start"); }
    void webViewDidFinishLoad(UIWebView* web) override {
        // Reading document.title here records which page finished loading.
        log.push_back("finish " + web->stringByEvaluatingJavaScriptFromString("document.title"));
    }
    void webViewDidFailLoadWithError(UIWebView* web, const std::string& error) override {
        log.push_back("fail");
        failure = web->failingURL() + " (" + error + ")";
    }
    std::string failure;  // the address and reason of the last failure
};

/// Lets Qt deliver replies until the web view stops loading (loopback replies take milliseconds).
void settle(UIWebView* web) {
    // Waits at most 5000 ms, pumping events 20 ms at a time, so a load that never ends cannot hang
    // the test.
    QElapsedTimer guard;
    guard.start();
    while (web->isLoading() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

using UIWebViewTest = UITest;

TEST_F(UIWebViewTest, LoadsPagesKeepsHistoryAndReportsToItsDelegate) {
    PageServer server({{"/home", "<html><head><title>Shop</title></head><body>home</body></html>"},
                       {"/item", "<html><head><title>Item</title></head><body>item</body></html>"}});
    Recorder recorder;
    Ref<UIWebView> web = makeRef<UIWebView>(CGRectMake(0, 35, 480, 285));
    web->setDelegate(&recorder);
    window->addSubview(web);

    web->loadRequest(server.url("/home"));
    settle(web);
    web->loadRequest(server.url("/item"));
    settle(web);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /home", "start", "finish Shop", "should /item", "start",
                                                      "finish Item"}));
    // Two loads leave one entry to go back to and none to go forward to.
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    web->goBack();
    settle(web);
    // Going back reloads /home, which finishes with its title and leaves /item as the forward
    // entry.
    EXPECT_EQ(recorder.log.back(), "finish Shop");
    EXPECT_TRUE(web->canGoForward());
    EXPECT_EQ(web->currentURL(), server.url("/home"));

    recorder.log.clear();
    // Captures log output from here on, to check that the view writes nothing while a delegate
    // exists.
    LogCapture log;
    web->loadRequest(server.url("/gone"));
    settle(web);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /gone", "start", "fail"}));
    // A 404 reply fails the load instead of showing the server's body.
    EXPECT_EQ(recorder.failure, server.url("/gone") + " (HTTP status 404)");
    EXPECT_EQ(web->currentURL(), server.url("/home")) << "a failed load keeps the page";

    recorder.log.clear();
    web->loadRequest("file:///etc/passwd");
    // A non-HTTP URL fails right after the delegate approves it, with no start and without settle,
    // so the failure is reported at once.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /passwd", "fail"})) << "only web pages load";
    EXPECT_EQ(recorder.failure, "file:///etc/passwd (unsupported URL)");
    EXPECT_EQ(log.text(), "") << "the delegate is told; it is the one to log";

    // With no delegate to tell, the view logs the failure itself.
    web->setDelegate(nullptr);
    web->loadRequest(server.url("/gone"));
    settle(web);
    // The log line carries the URL and the same reason the delegate would get.
    EXPECT_EQ(log.text(), "UIWebView: cannot load " + server.url("/gone") + ": HTTP status 404\n");
}

TEST_F(UIWebViewTest, PageOverTheSizeLimitFailsAndKeepsThePageShown) {
    // The filler of the page at the limit is a comment, which the browser skips rather than lays out.
    const std::string head = "<html><head><title>Full</title></head><body><!--", tail = "--></body></html>";
    // The run of x is the limit minus the head and tail lengths, so the page is exactly
    // kMaxPageBytes long, as the ASSERT below confirms.
    const std::string full = head + std::string(UIWebView::kMaxPageBytes - head.size() - tail.size(), 'x') + tail;
    // The run of x alone equals the limit, so with the tags added the page is over it.
    const std::string big = "<html><body>" + std::string(UIWebView::kMaxPageBytes, 'x') + "</body></html>";
    PageServer server({{"/home", "<html><head><title>Shop</title></head></html>"}, {"/big", big}, {"/full", full}});
    Recorder recorder;
    Ref<UIWebView> web = makeRef<UIWebView>(CGRectMake(0, 35, 480, 285));
    web->setDelegate(&recorder);
    window->addSubview(web);

    web->loadRequest(server.url("/home"));
    settle(web);
    recorder.log.clear();
    web->loadRequest(server.url("/big"));
    settle(web);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /big", "start", "fail"}));
    EXPECT_EQ(web->currentURL(), server.url("/home"));
    // The earlier page stays live: a script still runs on it and sees its title.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Shop");

    ASSERT_EQ(full.size(), static_cast<std::size_t>(UIWebView::kMaxPageBytes));
    recorder.log.clear();
    web->loadRequest(server.url("/full"));
    settle(web);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /full", "start", "finish Full"})) << "a page at the limit loads";
}

TEST_F(UIWebViewTest, PageFloodingInWhileTheMainThreadIsBusyIsHeldWithinTheLimitThenRefused) {
    HttpTestServer server;
    // A 64 MiB (64 << 20) body, far over the page limit.
    server.route("/flood", HttpTestServer::flood(64u << 20, "text/html"));
    Recorder recorder;
    Ref<UIWebView> web = makeRef<UIWebView>(CGRectMake(0, 35, 480, 285));
    web->setDelegate(&recorder);
    window->addSubview(web);
    LogCapture log;

    web->loadRequest(server.baseUrl() + "/flood");
    // Waits until the request reaches the server before measuring anything.
    ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    ASSERT_GT(bytesReadByProcess(), 0u);
    // While the main thread is busy for 1000 ms, the process may read no more than the limit.
    EXPECT_LE(bytesReadWhileTheMainThreadIsBusy(1000), static_cast<uint64_t>(UIWebView::kMaxPageBytes));
    settle(web);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /flood", "start", "fail"}));
    // The failure text states the limit in bytes.
    EXPECT_EQ(recorder.failure, server.baseUrl() + "/flood (the page is larger than 2097152 bytes)");
    EXPECT_EQ(log.text(), "");
}

TEST_F(UIWebViewTest, LoadsCutShortWhileTheServerIsSilentLeaveLaterLoadsFree) {
    // More cut-short loads than the network layer opens connections to one host (six).
    HttpTestServer server;
    // In silent mode the server takes the request and never answers, so each load stays pending
    // until it is cut short.
    server.route("/slow", HttpTestServer::Response{200, "", "text/html", 0, HttpTestServer::Response::Mode::Silent});
    server.route("/page", HttpTestServer::Response{200, "<html><head><title>Shop</title></head></html>", "text/html"});
    Recorder recorder;
    Ref<UIWebView> web = makeRef<UIWebView>(CGRectMake(0, 35, 480, 285));
    web->setDelegate(&recorder);
    window->addSubview(web);

    for (std::size_t round = 1; round <= 8; ++round) {
        web->loadRequest(server.baseUrl() + "/slow");
        // Waits for each request to arrive, so every round really holds a connection open at the
        // server.
        ASSERT_TRUE(spinUntil([&] { return server.requestsFor("/slow").size() == round; })) << "round " << round;
        // Even rounds stop explicitly, and odd rounds are replaced by the next loadRequest; both
        // ways must give up their connection.
        if (round % 2 == 0) web->stopLoading();  // the others are cut short by the next load
    }
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "start"), 8);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "fail"), 0) << "a load cut short does not report";
    recorder.log.clear();
    web->loadRequest(server.baseUrl() + "/page");
    settle(web);
    // After eight abandoned loads, the next one must still reach the server exactly once and
    // finish.
    EXPECT_EQ(server.requestsFor("/page").size(), 1u);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"should /page", "start", "finish Shop"}));
}
