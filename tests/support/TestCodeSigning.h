#pragma once

// A throwaway code-signing world made at test time with the openssl command: a CA, leaves it
// issues (or a rogue CA issues), fake setup programs and signatures written by
// tools/sign-setup.sh. Nothing here is committed; every key lives in a temporary folder.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

class TestCodeSigning
{
public:
    struct Identity
    {
        QString certificate;  // PEM
        QString key;          // PEM
    };

    TestCodeSigning() = default;

    // False once any step failed (LastError says which).
    bool IsValid() const { return dir_.isValid() && ok_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString LastError() const { return error_; }

    // A self-signed CA named `commonName`.
    Identity MakeCa(const QString& name, const QString& commonName)
    {
        Identity ca{Path(name + QStringLiteral(".pem")), Path(name + QStringLiteral(".key"))};
        Run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), ca.key, QStringLiteral("-out"), ca.certificate,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/O=Marbeck/CN=") + commonName, QStringLiteral("-addext"),
             QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
        return ca;
    }

    // A leaf issued by `ca` with the subject "/O=Marbeck/CN=<commonName>" (or `subject` when
    // given), for code signing unless told otherwise.
    Identity MakeLeaf(const QString& name, const Identity& ca, const QString& commonName,
                      const QString& serial = QStringLiteral("0x1001"), bool codeSigning = true,
                      const QString& subject = QString())
    {
        Identity leaf{Path(name + QStringLiteral(".pem")), Path(name + QStringLiteral(".key"))};
        const QString request = Path(name + QStringLiteral(".csr"));
        const QString extensions = Path(name + QStringLiteral(".ext"));
        Run({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), leaf.key, QStringLiteral("-out"), request, QStringLiteral("-subj"),
             subject.isEmpty() ? QStringLiteral("/O=Marbeck/CN=") + commonName : subject});
        QFile ext(extensions);
        if (ext.open(QIODevice::WriteOnly)) {
            ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n");
            ext.write(codeSigning ? "extendedKeyUsage=codeSigning\n" : "extendedKeyUsage=emailProtection\n");
            ext.close();
        }
        Run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
             QStringLiteral("-CA"), ca.certificate, QStringLiteral("-CAkey"), ca.key,
             QStringLiteral("-set_serial"), serial, QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), extensions, QStringLiteral("-out"), leaf.certificate});
        return leaf;
    }

    // A setup program that writes its arguments into `marker` and ends.
    static bool WriteFakeSetup(const QString& path, const QString& marker, qint64 padding = 0)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("#!/bin/sh\necho \"$@\" > '" + QFile::encodeName(marker) + "'\nexit 0\n");
        // Ballast after the script, like the archive of a self-extracting installer.
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 left = padding; left > 0; left -= block.size())
            file.write(block.constData(), qMin<qint64>(left, block.size()));
        return file.error() == QFileDevice::NoError;
    }

    // tools/sign-setup.sh: `installer` signed by `signer`, with the PEM files of `chain` inside.
    bool Sign(const QString& installer, const Identity& signer, const QStringList& chain,
              const QString& output)
    {
        QString chainFile;
        if (!chain.isEmpty()) {
            chainFile = Path(QStringLiteral("chain-%1.pem").arg(++chainFiles_));
            QFile all(chainFile);
            if (!all.open(QIODevice::WriteOnly))
                return false;
            for (const QString& pem : chain) {
                QFile part(pem);
                if (!part.open(QIODevice::ReadOnly))
                    return false;
                all.write(part.readAll());
            }
        }
        QStringList args{ScriptPath(), installer, signer.certificate, signer.key};
        if (!chainFile.isEmpty())
            args << chainFile;
        args << output;
        return Exec(QStringLiteral("bash"), args);
    }

    static QString ScriptPath()
    {
        return qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/tools/sign-setup.sh");
    }

private:
    bool Run(const QStringList& args) { return Exec(QStringLiteral("openssl"), args); }

    bool Exec(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            ok_ = false;
            error_ = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QString error_;
    bool ok_ = true;
    int chainFiles_ = 0;
};
