// The server's command line: every number checked for form and range, one message per
// mistake.
#include "net/ServerCommandLine.h"

#include <gtest/gtest.h>

namespace {

std::optional<ServerCommandLine> Parse(QStringList arguments, QString &error) {
    arguments.prepend("vestrano-server");
    return ServerCommandLine::Parse(arguments, error);
}

} // namespace

TEST(ServerCommandLine, TheWholeCommandLineAndItsDefaults) {
    QString error;
    const auto line = Parse({"--listen",
                             "::1",
                             "--port",
                             "9600",
                             "--play-time",
                             "2",
                             "--bid-time",
                             "0",
                             "--bot-delay",
                             "0",
                             "--database",
                             "/u.sqlite",
                             "--auto-start",
                             "-1",
                             "--auto-start-players",
                             "4",
                             "--config",
                             "/c.ini",
                             "--stats-file",
                             "/s.json",
                             "--tick-ms",
                             "20",
                             "--tables",
                             "1000"},
                            error);
    ASSERT_TRUE(line) << error.toStdString();
    EXPECT_EQ(line->Listen, QHostAddress(QHostAddress::LocalHostIPv6));
    EXPECT_EQ(line->Port, 9600);
    EXPECT_EQ(line->Options.Game.PlayTime, 2);
    EXPECT_EQ(line->Options.Game.BidTime, 0) << "every idle turn at once";
    EXPECT_EQ(line->Options.BotDelayMs, 0);
    EXPECT_EQ(line->Options.DatabasePath, "/u.sqlite");
    EXPECT_EQ(line->Options.AutoStartMs, -1);
    EXPECT_EQ(line->Options.AutoStartPlayers, 4);
    EXPECT_EQ(line->ConfigFile, "/c.ini");
    EXPECT_EQ(line->Options.StatsPath, "/s.json");
    EXPECT_EQ(line->Options.TickMs, 20);
    EXPECT_EQ(line->Options.TableCount, 1000);

    const auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->Listen, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(defaults->Port, 9527);
    EXPECT_EQ(defaults->Options.Game.PlayTime, 30);
    EXPECT_EQ(defaults->Options.Game.BidTime, 15);
    EXPECT_EQ(defaults->Options.BotDelayMs, 800);
    EXPECT_EQ(defaults->Options.DatabasePath, "users.sqlite");
    EXPECT_EQ(defaults->Options.AutoStartMs, -1);
    EXPECT_EQ(defaults->Options.TableCount, 16);
    EXPECT_TRUE(defaults->ConfigFile.isEmpty());
}

TEST(ServerCommandLine, MistakesAreRefusedWithOneLine) {
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"--port", "99999"}, "--port needs a number from 1 to 65535, not \"99999\""},
        {{"--port", "abc"}, "--port needs a number from 1 to 65535, not \"abc\""},
        {{"--port", "0x10"}, "--port needs a number from 1 to 65535, not \"0x10\""},
        {{"--play-time", "-5"}, "--play-time needs a number from 0 to 3600, not \"-5\""},
        {{"--bid-time", "3601"}, "--bid-time needs a number from 0 to 3600, not \"3601\""},
        {{"--bot-delay", "4000000000"},
         "--bot-delay needs a number from 0 to 3600000, not \"4000000000\""},
        {{"--auto-start", "-2"}, "--auto-start needs a number from -1 to 3600000, not \"-2\""},
        {{"--auto-start-players", "5"},
         "--auto-start-players needs a number from 1 to 4, not \"5\""},
        {{"--tables", "0"}, "--tables needs a number from 1 to 1000, not \"0\""},
        {{"--tables", "1001"}, "--tables needs a number from 1 to 1000, not \"1001\""},
        {{"--tick-ms", ""}, "--tick-ms needs a number from 1 to 3600000, not \"\""},
        {{"--listen", "localhost:1"}, "--listen needs an IP address, not \"localhost:1\""},
        {{"--colour"}, "Unknown option 'colour'."},
        {{"--port"}, "Missing value after '--port'."},
        {{"extra"}, "unexpected argument \"extra\""},
    };
    for (const auto &[arguments, message] : cases) {
        QString error;
        EXPECT_FALSE(Parse(arguments, error)) << arguments.join(' ').toStdString();
        EXPECT_EQ(error, message);
    }
}

TEST(ServerCommandLine, ConnectionLimitsInSecondsAndTlsFilesAsAPair) {
    QString error;
    const auto line =
        Parse({"--max-per-address", "3", "--max-connections", "50", "--login-timeout", "5",
               "--idle-timeout", "60", "--tls-cert", "/c.pem", "--tls-key", "/k.pem"},
              error);
    ASSERT_TRUE(line) << error.toStdString();
    EXPECT_EQ(line->Options.Connections.MaxPerAddress, 3);
    EXPECT_EQ(line->Options.Connections.MaxConnections, 50);
    EXPECT_EQ(line->Options.Connections.LoginTimeoutMs, 5000);
    EXPECT_EQ(line->Options.Connections.IdleTimeoutMs, 60'000);
    EXPECT_EQ(line->TlsCertificateFile, "/c.pem");
    EXPECT_EQ(line->TlsKeyFile, "/k.pem");

    const auto defaults = Parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->Options.Connections.MaxPerAddress, 8);
    EXPECT_EQ(defaults->Options.Connections.MaxConnections, 2000);
    EXPECT_EQ(defaults->Options.Connections.LoginTimeoutMs, 10'000);
    EXPECT_TRUE(defaults->TlsCertificateFile.isEmpty());

    EXPECT_FALSE(Parse({"--max-per-address", "0"}, error));
    EXPECT_EQ(error, "--max-per-address needs a number from 1 to 1000000, not \"0\"");
    EXPECT_FALSE(Parse({"--login-timeout", "0"}, error));
    EXPECT_EQ(error, "--login-timeout needs a number from 1 to 86400, not \"0\"");
    EXPECT_FALSE(Parse({"--tls-key", "/k.pem"}, error));
    EXPECT_EQ(error, "--tls-cert and --tls-key go together");
}
