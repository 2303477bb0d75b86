#pragma once

// Kinds of presets-database search; the quick look remembers one per search.
enum VXDBCurrentGetStrategy {
    GetByCollection = 3,
    GetByHue = 4,
    GetByTwoHues = 5,
    GetByKeywords = 6,
    GetFavorites = 7,
    GetRandom = 8,
    GetByDominantColor = 9,
    GetByWeightedColors = 10,
    GetByPresetIds = 11,
};

// Listing orders, shared by the local listings and the exchange listings.
enum VXDBModuleSortPref {
    SortByName = 0,
    SortByNewest = 1,
    SortByCreator = 2,
    SortByRating = 3,
    SortByMostApplied = 4,
};

// Product numbers as stored in `forAppID`.
enum VXDBModuleProductId : int {
    NoProduct = 0,
    OtherProduct = 1,
    ProductDetailer = 3,
    ProductFacetra = 4,
    ProductTonara = 5,
    ProductLumeno = 6,
    ProductGrainly = 7,
    ProductPortrio = 8,
    ProductSkyfix = 9,
    ProductNoira = 10,
    ProductFocalis = 11,
    ProductChromis = 12,
    ProductVelum = 13,
    ProductVellisto = 14,
    ProductGlimmora = 15,
};
