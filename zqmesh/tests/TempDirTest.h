#ifndef ZQMESH_TESTS_TEMPDIRTEST_H
#define ZQMESH_TESTS_TEMPDIRTEST_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

// Fixture giving each test its own empty folder, removed afterwards. The folder is named
// after the process and the test so that parallel runs of the suite never share files.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                           std::to_string(getpid());
        // Parameterised tests have '/' in their names.
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        return writeRaw(name, bytes.data(), bytes.size());
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return writeRaw(name, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    static std::string readAll(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<uint8_t> readBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }

private:
    std::string writeRaw(const std::string& name, const char* data, size_t size) const
    {
        const std::string file = path(name);
        std::ofstream out(file, std::ios::binary);
        out.write(data, static_cast<std::streamsize>(size));
        return file;
    }

    std::filesystem::path m_dir;
};

#endif
