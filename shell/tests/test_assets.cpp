/*
 * Exercises the embedded asset layer: AssetCatalog path resolution with its fallbacks, decompress
 * on EmbeddedAsset records, contentTypeFor by extension, and injectPolicyMeta inserting a
 * Content-Security-Policy meta tag into HTML. AssetTableBuilder supplies the tables, and a record
 * returned by resolve must still pass through decompress before its bytes can be compared.
 */
#include "AssetFixture.h"
#include "assets/AssetCatalog.h"
#include "assets/PolicyInjection.h"

#include <gtest/gtest.h>

using namespace korvath::assets;

namespace {

// The table holds an exact "/about" next to "/about.html", a directory index and a hashed script,
// so each step of the lookup order can be hit on its own.
class AssetLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        builder.add("/index.html", "<html>entry</html>")
            .add("/about", "about-exact")
            .add("/about.html", "about-html")
            .add("/guide.html", "guide-html")
            .add("/docs/index.html", "docs-index")
            .add("/assets/index-1a2b3c4d.js", "console.log(1)");
        // builder is declared before catalog, so the catalog is destroyed first.
        catalog = std::make_unique<AssetCatalog>(builder.table());
    }
    std::string served(const QString& path)
    {
        const auto* asset = catalog->resolve(path);
        return asset ? decompress(*asset).value().toStdString() : std::string("<none>");
    }
    AssetTableBuilder builder;
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(AssetLookup, TriesPathThenHtmlThenIndexThenEntryPage)
{
    const std::vector<std::pair<QString, std::string>> cases = {
        {"/about", "about-exact"},  // exact match wins over the .html sibling
        {"/guide", "guide-html"},   // path + ".html"
        {"/docs", "docs-index"},    // path + "/index.html"
        {"/docs/", "docs-index"},   // a trailing slash is not doubled
        {"/assets/index-1a2b3c4d.js", "console.log(1)"},
        {"/", "<html>entry</html>"},
        {"", "<html>entry</html>"},
        {"/no/such/file.png", "<html>entry</html>"},          // unknown paths get the entry page
        {"/ASSETS/INDEX-1A2B3C4D.JS", "<html>entry</html>"},  // lookup is case-sensitive
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(served(path), expected) << path.toStdString();
}

// With no "/index.html" there is no entry page to fall back to, so an unknown path gives nullptr
// while a listed path still resolves.
TEST(AssetCatalogTest, WithoutEntryPageUnknownPathsResolveToNothing)
{
    AssetTableBuilder builder;
    builder.add("/app.js", "x");
    AssetCatalog catalog(builder.table());
    EXPECT_EQ(catalog.resolve(QStringLiteral("/missing")), nullptr);
    EXPECT_NE(catalog.resolve(QStringLiteral("/app.js")), nullptr);
}

TEST(AssetDecompress, RoundTripsAndRejectsCorruptData)
{
    AssetTableBuilder builder;
    // A 200000-byte body and an empty one cover a large output and a zero-length output that is
    // still a value, not a failure.
    const std::string big(200000, 'k');
    builder.add("/big.txt", big).add("/empty.txt", "");
    EXPECT_EQ(decompress(builder.table()[0]).value().toStdString(), big);
    EXPECT_EQ(decompress(builder.table()[1]).value().size(), 0);

    // Both corruptions work on copies of the first record: halving compressedSize cuts the data
    // short, and raising originalSize by one makes the output length disagree with the record;
    // either gives an empty optional.
    EmbeddedAsset truncated = builder.table()[0];
    truncated.compressedSize /= 2;
    EXPECT_FALSE(decompress(truncated).has_value());
    EmbeddedAsset wrongSize = builder.table()[0];
    wrongSize.originalSize += 1;
    EXPECT_FALSE(decompress(wrongSize).has_value());
}

TEST(ContentTypes, ByExtension)
{
    // Only the extension of the final path segment counts, compared without case, so "/LOGO.PNG"
    // is a PNG while "/dir.v2/file", names with no extension and unknown extensions get
    // application/octet-stream.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/index.html", "text/html"},
        {"/assets/index-B1cRaqPe.js", "text/javascript"},
        {"/worklet.mjs", "text/javascript"},
        {"/assets/index-S47qAUmv.css", "text/css"},
        {"/icons.svg", "image/svg+xml"},
        {"/assets/inter-latin-400-normal-C38fXH4l.woff", "font/woff"},
        {"/assets/inter-latin-400-normal-C38fXH4l.woff2", "font/woff2"},
        {"/assets/128x128-PL7h9DX2.png", "image/png"},
        {"/sounds/voice/join.wav", "audio/wav"},
        {"/manifest.json", "application/json"},
        {"/rnnoise.wasm", "application/wasm"},
        {"/LOGO.PNG", "image/png"},
        {"/README", "application/octet-stream"},
        {"/dir.v2/file", "application/octet-stream"},
        {"/archive.xyz", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(contentTypeFor(QString::fromLatin1(path)).toStdString(), type) << path;
}

TEST(PolicyInjection, MetaIsTheFirstElementOfHead)
{
    const QString policy = QStringLiteral("default-src 'self'; img-src 'self' data:");
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; img-src "
                            "'self' data:\">";
    // The tag goes right after the opening head tag, which is matched without case and keeps its
    // attributes; "<header>" is not taken for it. With no head the tag follows the doctype, and
    // with neither it is put in front.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"<!doctype html><html><head><script src=a.js></script></head></html>",
         "<!doctype html><html><head>" + meta + "<script src=a.js></script></head></html>"},
        {"<HTML><HEAD lang=\"tr\">\n<title>t</title></HEAD>",
         "<HTML><HEAD lang=\"tr\">" + meta + "\n<title>t</title></HEAD>"},
        // <header> inside the body is not <head>
        {"<!DOCTYPE html><header>x</header><head></head>",
         "<!DOCTYPE html><header>x</header><head>" + meta + "</head>"},
        // no <head> at all: right after the doctype, where the parser opens one
        {"<!doctype html><script>1</script>", "<!doctype html>" + meta + "<script>1</script>"},
        {"<p>ü</p>", meta + "<p>ü</p>"},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(injectPolicyMeta(html, policy).toStdString(), expected.toStdString());
}

TEST(PolicyInjection, EscapesTheAttributeAndKeepsNonAsciiBytes)
{
    const QByteArray html = "<head><title>Çevrim içi</title></head>";
    // The policy is escaped for the attribute: a double quote becomes &quot;, angle brackets &lt;
    // and &gt;, and an ampersand &amp;, while the non-ASCII title bytes pass through unchanged.
    const QByteArray out = injectPolicyMeta(html, QStringLiteral("a \"b\" <c> & d"));
    EXPECT_EQ(out.toStdString(),
              "<head><meta http-equiv=\"Content-Security-Policy\" content=\"a &quot;b&quot; "
              "&lt;c&gt; &amp; d\"><title>Çevrim içi</title></head>");
}

}  // namespace
