#ifndef DEZEDURI_TESTS_DRIVERTESTKIT_H
#define DEZEDURI_TESTS_DRIVERTESTKIT_H

#include <cstring>
#include <memory>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ConfigParser.h"
#include "EngineSliceProfile.h"
#include "DiskFile.h"
#include "EngineUtils.h"

// A fresh folder per test, with helpers to write and read files in it.
class DriverTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        EXPECT_EQ(out.write(bytes), bytes.size());
        return file;
    }

public:
    // Also used by fixtures of their own.
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        return in.readAll();
    }

    // A shell script made executable, standing in for the engine.
    QString script(const QString& name, const QByteArray& body) const
    {
        const QString file = write(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        return file;
    }

protected:
    static QString pid() { return QString::number(QCoreApplication::applicationPid()); }

public:
    // Default configuration values, as the dialogs start from the base configuration.
    static engine::SliceProfile defaultProfile()
    {
        engine::SliceProfile profile;
        dezeduri::ConfigParser::set_default(profile.config);
        return profile;
    }

    static engine::GXFileHeader gxHeader(const QByteArray& bytes)
    {
        engine::GXFileHeader header;
        std::memset(&header, 0, sizeof(header));
        if (bytes.size() >= int(sizeof(header)))
            std::memcpy(&header, bytes.constData(), sizeof(header));
        return header;
    }

protected:
    QTemporaryDir m_dir;
};

#endif
