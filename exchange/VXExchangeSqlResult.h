#pragma once

#include <QSqlResult>
#include <QVector>

class VXExchangeSqlDriver;
struct st_mysql_res;

// One statement's rows on the exchange connection, held whole by the client
// library so that statements may run while another's rows are walked.
class VXExchangeSqlResult : public QSqlResult {
public:
    explicit VXExchangeSqlResult(const VXExchangeSqlDriver *driver);
    ~VXExchangeSqlResult() override;

protected:
    bool reset(const QString &query) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;

private:
    void release();

    const VXExchangeSqlDriver *m_driver;
    st_mysql_res *m_rows = nullptr;
    char **m_row = nullptr;
    unsigned long *m_lengths = nullptr;
    int m_affected = -1;
    qulonglong m_insertId = 0;
};
