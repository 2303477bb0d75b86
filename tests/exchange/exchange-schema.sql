-- The exchange database as the client uses it: five tables, four stored
-- functions, the account the tests connect with, and a few sample effects.
CREATE DATABASE facetra_exchange CHARACTER SET utf8mb4;
USE facetra_exchange;

CREATE TABLE users_t (
  userID INT PRIMARY KEY,
  screenName VARCHAR(64) NOT NULL
);

CREATE TABLE effects_t (
  effectID INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(128) NOT NULL,
  description TEXT,
  creatorID INT NOT NULL,
  xml MEDIUMBLOB,
  avgrating FLOAT NULL,
  price FLOAT NOT NULL DEFAULT 0,
  isDemo TINYINT(1) NOT NULL DEFAULT 0,
  creationTime TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6),
  forApp INT NOT NULL,
  packID INT NOT NULL DEFAULT 0,
  keyWords TEXT,
  category VARCHAR(64),
  genre VARCHAR(64),
  numRatings INT NOT NULL DEFAULT 0,
  numApplied INT NOT NULL DEFAULT 0
);

CREATE TABLE eximages_t (
  imageID INT AUTO_INCREMENT PRIMARY KEY,
  effectID INT NOT NULL,
  beforeImage MEDIUMBLOB,
  afterImage MEDIUMBLOB,
  KEY (effectID)
);

CREATE TABLE categories_t (catName VARCHAR(64) PRIMARY KEY);
CREATE TABLE genres_t (genreName VARCHAR(64) PRIMARY KEY);

CREATE TABLE product_ratings_t (
  raterID INT NOT NULL,
  productID INT NOT NULL,
  rating INT NOT NULL,
  PRIMARY KEY (raterID, productID)
);

-- Where updateProductRating keeps a product's average.
CREATE TABLE product_averages_t (
  productID INT PRIMARY KEY,
  avgRating FLOAT NOT NULL
);

DELIMITER //
CREATE FUNCTION getScreenName(creator INT) RETURNS VARCHAR(64)
  READS SQL DATA
BEGIN
  RETURN (SELECT screenName FROM users_t WHERE userID = creator);
END//

CREATE FUNCTION addUserProductRating(rater INT, product INT, value INT) RETURNS INT
  MODIFIES SQL DATA
BEGIN
  INSERT INTO product_ratings_t (raterID, productID, rating) VALUES (rater, product, value);
  RETURN 1;
END//

CREATE FUNCTION updateUserProductRating(rater INT, product INT, value INT) RETURNS INT
  MODIFIES SQL DATA
BEGIN
  UPDATE product_ratings_t SET rating = value WHERE raterID = rater AND productID = product;
  RETURN ROW_COUNT();
END//

CREATE FUNCTION updateProductRating(product INT, average FLOAT) RETURNS INT
  MODIFIES SQL DATA
BEGIN
  INSERT INTO product_averages_t (productID, avgRating) VALUES (product, average)
    ON DUPLICATE KEY UPDATE avgRating = average;
  RETURN 1;
END//
DELIMITER ;

INSERT INTO categories_t VALUES ('Black & White'), ('Stylized / Painterly Looks'), ('Toned'), ('Vibrant');
INSERT INTO genres_t VALUES ('Landscape'), ('Portrait'), ('Street'), ('Fine Art');
INSERT INTO users_t VALUES (1, 'Ines'), (2, 'Mat O''Neill'), (3, 'Ruth');

-- creationTime is set explicitly so that "newest first" has one answer.
INSERT INTO effects_t (effectID, name, description, creatorID, xml, avgrating, forApp, keyWords, category, genre,
                       numRatings, numApplied, creationTime) VALUES
  (1, 'Ink Harbour', 'Dark lines over flat colour', 1, '<preset/>', 4.5, 1, 'ink lines', 'Stylized / Painterly Looks', 'Landscape', 2, 41, '2026-01-01 10:00:00'),
  (2, 'Silver Street', 'Grey with deep shadows', 2, '<preset/>', 3.5, 1, 'mono grey', 'Black & White', 'Street', 4, 7, '2026-02-01 10:00:00'),
  (3, 'Warm Portrait', 'Soft warm tones', 3, '<preset/>', 2.0, 2, 'warm soft', 'Toned', 'Portrait', 1, 3, '2026-03-01 10:00:00'),
  (4, 'Night Poster', 'Vivid colours, 100% flat', 1, '<preset/>', NULL, 1, 'poster_flat', 'Vibrant', 'Fine Art', 0, 0, '2026-04-01 10:00:00');

INSERT INTO eximages_t (effectID, beforeImage, afterImage) VALUES
  (1, x'@SAMPLE_JPEG@', x'@SAMPLE_JPEG@'),
  (2, x'@SAMPLE_JPEG@', x'@SAMPLE_JPEG@'),
  (3, x'@SAMPLE_JPEG@', x'@SAMPLE_JPEG@');

-- The client's account: TLS only, rights on the exchange database only.
CREATE USER 'facetra'@'127.0.0.1' IDENTIFIED BY 'exchange-test-password' REQUIRE SSL;
GRANT SELECT, INSERT, UPDATE, EXECUTE ON facetra_exchange.* TO 'facetra'@'127.0.0.1';
FLUSH PRIVILEGES;

-- A second exchange for the listing bounds, so that the counts above hold:
-- the same tables, filled by tst_exchange_limits with one account's rows.
CREATE DATABASE facetra_exchange_heavy CHARACTER SET utf8mb4;
CREATE TABLE facetra_exchange_heavy.effects_t LIKE facetra_exchange.effects_t;
CREATE TABLE facetra_exchange_heavy.eximages_t LIKE facetra_exchange.eximages_t;
GRANT SELECT, INSERT ON facetra_exchange_heavy.* TO 'facetra'@'127.0.0.1';
FLUSH PRIVILEGES;
