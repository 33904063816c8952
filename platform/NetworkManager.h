#pragma once
// The main thread's QNetworkAccessManager, shared by every HTTP client of the platform layer.
// Included only by platform .cpp files.
class QNetworkAccessManager;

/// The manager, made on first use as a child of the application so it goes away before Qt does.
QNetworkAccessManager* sharedNetworkAccessManager();
